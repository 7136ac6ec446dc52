#include "display/photo_assets.h"

#include <QImageReader>
#include <QPainter>
#include <QRectF>
#include <cmath>

#include "display/faceplate.h"
#include "display/photo.h"
#include "display/photo_painting.h"

namespace brambling {

namespace {

constexpr double photographDensity = 2;  // pixels per point of the image files
constexpr std::size_t renderedCacheLimit = 16;

QImage transparentPixel() {
  QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(photographDensity);
  return image;
}

}  // namespace

PhotoAssets::PhotoAssets(ResourceLocator locator) : locator_(std::move(locator)) {}

QImage PhotoAssets::loadPhotograph(const std::string& name) const {
  for (const char* extension : {".webp", ".png"}) {
    const auto path = locator_.find(name + extension);
    if (!path) continue;
    // The first file found decides, as a photograph that fails to decode
    // should not be silently replaced by one from a later folder.
    QImageReader reader(QString::fromStdString(path->string()));
    QImage image = reader.read();
    if (image.isNull()) return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(photographDensity);
    return image;
  }
  return {};
}

const PhotoAssets::Entry& PhotoAssets::entry(const std::string& name) {
  if (const auto it = cache_.find(name); it != cache_.end()) return it->second;
  Entry entry;
  entry.image = loadPhotograph(name);
  entry.photograph = !entry.image.isNull();
  if (!entry.photograph) {
    if (const auto* design = Faceplate::design(name)) {
      entry.image = Faceplate::render(*design, photographDensity);
    } else if (Faceplate::drawsKnob(name)) {
      entry.image = Faceplate::renderKnob(name, photographDensity);
    } else {
      entry.image = transparentPixel();
    }
  }
  return cache_.emplace(name, std::move(entry)).first->second;
}

const QImage& PhotoAssets::image(const std::string& name) { return entry(name).image; }

bool PhotoAssets::isPhotograph(const std::string& name) { return entry(name).photograph; }

void PhotoAssets::draw(QPainter& painter, const std::string& name, const QRectF& target) {
  const Entry& found = entry(name);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const auto* design = found.photograph ? nullptr : Faceplate::design(name);
  const bool knob = !found.photograph && !design && Faceplate::drawsKnob(name);
  if (!design && !knob) {
    painter.drawImage(target, found.image);
    painter.restore();
    return;
  }
  // Our own drawings are rendered for the device pixels they cover.
  const double density = devicePixelsPerPoint(painter);
  const int width = std::max(1, static_cast<int>(std::lround(target.width() * density)));
  const int height = std::max(1, static_cast<int>(std::lround(target.height() * density)));
  const auto key = std::make_tuple(name, width, height);
  auto it = rendered_.find(key);
  if (it == rendered_.end()) {
    if (rendered_.size() >= renderedCacheLimit) rendered_.clear();
    const double pixelsPerPoint =
        width / (design ? Photo::size.width : Photo::knobSize.width);
    QImage image = design ? Faceplate::render(*design, pixelsPerPoint)
                          : Faceplate::renderKnob(name, pixelsPerPoint);
    it = rendered_.emplace(key, std::move(image)).first;
  }
  painter.drawImage(target, it->second);
  painter.restore();
}

}  // namespace brambling
