#pragma once

#include <functional>

#include "platform/observable.h"

namespace brambling {

class SettingsStore;

// The user's choice of engine: the model's own ROM on the microcode engine,
// or the replica engine where the model has one. Read from "useMicrocode"
// when built (true when missing or not a bool), written on every change.
class EngineSettings {
 public:
  static constexpr const char* useMicrocodeKey = "useMicrocode";

  explicit EngineSettings(SettingsStore& store);
  EngineSettings(const EngineSettings&) = delete;
  EngineSettings& operator=(const EngineSettings&) = delete;

  bool useMicrocode() const { return useMicrocode_; }
  void setUseMicrocode(bool use);

  [[nodiscard]] Subscription subscribe(std::function<void()> callback) {
    return observers_.subscribe(std::move(callback));
  }

 private:
  SettingsStore& store_;
  bool useMicrocode_ = true;
  Observable observers_;
};

}  // namespace brambling
