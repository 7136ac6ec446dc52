#include "runtime/app_settings.h"

namespace brambling {

AppSettings::AppSettings(SettingsStore& store)
    : store_(store), modelID_(store.getString(modelKey).value_or(CalculatorModel::hp25().id)) {}

void AppSettings::setModelID(const std::string& id) {
  modelID_ = id;
  observers_.notify();
  store_.setString(modelKey, modelID_);
}

}  // namespace brambling
