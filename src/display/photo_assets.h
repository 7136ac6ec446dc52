#pragma once

#include <QImage>
#include <map>
#include <string>
#include <tuple>

#include "platform/resource_locator.h"

class QPainter;
class QRectF;

namespace brambling {

// The calculator photographs and knob images. A photograph is the resource
// file "<name>.webp", else "<name>.png", at two pixels per point (576 x 1112
// pixels for a faceplate). When neither exists we draw the faceplate or knob
// of that asset name ourselves; only an unknown name gives a transparent
// 1 x 1 image. Every result is cached, so a missing file is looked for once.
class PhotoAssets {
 public:
  explicit PhotoAssets(ResourceLocator locator);

  // The image of an asset at two pixels per point (device pixel ratio 2).
  const QImage& image(const std::string& name);
  // Whether the asset comes from a photograph file rather than our drawing.
  bool isPhotograph(const std::string& name);

  // Draws an asset into `target` (window points). A photograph is smoothly
  // scaled; a drawn asset is rendered at the painter's device pixels, so it is
  // sharp at every zoom and pixel density.
  void draw(QPainter& painter, const std::string& name, const QRectF& target);

 private:
  struct Entry {
    QImage image;
    bool photograph = false;
  };
  const Entry& entry(const std::string& name);
  QImage loadPhotograph(const std::string& name) const;

  ResourceLocator locator_;
  std::map<std::string, Entry> cache_;
  // Drawn assets rendered for one device size: (name, width px, height px).
  std::map<std::tuple<std::string, int, int>, QImage> rendered_;
};

}  // namespace brambling
