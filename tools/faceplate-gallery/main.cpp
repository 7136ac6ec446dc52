// Writes a picture of every model's faceplate into a folder, for looking at
// the drawing: the display in both styles side by side, knobs in their
// start positions, two painted labels and one pressed key.
//
//   faceplate-gallery <folder> [zoom ...] [--density <pixels per point>] [--drawn]
//
// With --drawn every faceplate is drawn, whatever photographs the resource
// folders hold (the package's screenshots are made so).

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>
#include <vector>

#include "display/led_display.h"
#include "display/photo.h"
#include "display/photo_assets.h"
#include "display/photo_painting.h"
#include "models/calculator_model.h"
#include "models/key_code.h"

namespace {

using namespace brambling;

std::vector<DisplayCell> allEights() {
  std::vector<DisplayCell> cells{DisplayCell(U'-')};
  while (cells.size() < displayCellCount) cells.emplace_back(U'8', true);
  return cells;
}

// The first labelled key on the upper rows and the first on the lower rows.
std::vector<int> sampleLabelKeys(const CalculatorModel& model) {
  std::vector<int> keys;
  for (const bool lower : {false, true}) {
    for (std::size_t row = 0; row < Keyboard::rows.size(); ++row) {
      if ((row > 2) != lower) continue;
      for (const int code : Keyboard::rows[row]) {
        if (keys.size() < (lower ? 2u : 1u) && model.blueLabels.contains(code)) keys.push_back(code);
      }
    }
  }
  return keys;
}

void paintCalculator(QPainter& p, PhotoAssets& assets, const CalculatorModel& model,
                     DisplayStyle style, int zoom, bool withPressedKey) {
  const double s = Photo::scale(zoom);
  PhotoPainting::paintPhotograph(p, assets, model.image, s);
  PhotoPainting::paintKnob(p, assets, model.knob, Photo::powerKnobRect(model, true), s);
  if (model.hasModeSwitch()) {
    PhotoPainting::paintKnob(p, assets, model.knob,
                             Photo::modeKnobRect(model, model.modeSwitchStartsRight), s);
  }
  const auto placement = Photo::ledPlacement(style, zoom);
  LEDDisplay::placed(allEights(), placement)
      .paint(p, QPointF(placement.topLeft.x, placement.topLeft.y));
  if (withPressedKey) {
    PhotoPainting::paintKeyFace(p, assets, {*Photo::keyRectForCode(KeyCode::enter), model.image, true},
                                s);
  }
  for (const int code : sampleLabelKeys(model)) {
    PhotoPainting::paintBlueLabel(p, blueLabelFor(model, code), s);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  const char* usage = "usage: faceplate-gallery <folder> [zoom ...] [--density <n>] [--drawn]\n";
  if (args.contains("--help") || args.contains("-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  // The folder comes first; an option in its place is a mistake, not a folder.
  if (args.size() < 2 || args[1].startsWith('-')) {
    std::fputs(usage, stderr);
    return 2;
  }
  const QString folder = args[1];
  std::vector<int> zooms;
  double density = 1;
  bool drawn = false;
  for (int i = 2; i < args.size(); ++i) {
    if (args[i] == "--drawn") {
      drawn = true;
    } else if (args[i] == "--density" && i + 1 < args.size()) {
      density = args[++i].toDouble();
    } else {
      bool ok = false;
      const int zoom = args[i].toInt(&ok);
      if (!ok || zoom <= 0) {
        std::fprintf(stderr, "not a zoom in percent: %s\n", qPrintable(args[i]));
        return 2;
      }
      zooms.push_back(zoom);
    }
  }
  if (zooms.empty()) zooms = {100, 50};
  if (density <= 0) density = 1;
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
    return 1;
  }

  PhotoAssets assets(drawn ? ResourceLocator() : ResourceLocator::standard(argv[0]));
  int failures = 0;
  for (const auto& model : CalculatorModel::all()) {
    for (const int zoom : zooms) {
      const auto window = Photo::windowSize(zoom);
      const double gap = 16;
      const QSizeF points(2 * window.width + 3 * gap, window.height + 2 * gap);
      QImage image((points * density).toSize(), QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(density);
      image.fill(QColor("#6b7078"));
      {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(gap, gap);
        paintCalculator(p, assets, model, DisplayStyle::original, zoom, false);
        p.translate(window.width + gap, 0);
        paintCalculator(p, assets, model, DisplayStyle::large, zoom, true);
      }
      const QString name = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromStdString(model.id)).arg(zoom);
      if (!image.save(name)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
