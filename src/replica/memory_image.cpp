#include "replica/memory_image.h"

#include "platform/number_text.h"
#include <cmath>

#include "replica/replica_math.h"

namespace brambling::MemoryImage {

Writer::Writer(std::string_view tag) : bytes_(tag.begin(), tag.end()) {}

void Writer::number(double value) {
  const auto bits = NumberText::bitsOf(value);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

Reader::Reader(const std::vector<std::uint8_t>& bytes, std::string_view tag) : bytes_(bytes) {
  tagMatches_ = bytes.size() >= tag.size() && std::equal(tag.begin(), tag.end(), bytes.begin());
  failed_ = !tagMatches_;
  position_ = tagMatches_ ? tag.size() : bytes.size();
}

std::optional<std::uint8_t> Reader::byte() {
  if (!tagMatches_ || position_ >= bytes_.size()) {
    failed_ = true;
    position_ = bytes_.size();
    return std::nullopt;
  }
  return bytes_[position_++];
}

std::optional<double> Reader::number() {
  if (!tagMatches_ || bytes_.size() - position_ < 8) {
    failed_ = true;
    position_ = bytes_.size();
    return std::nullopt;
  }
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= std::uint64_t{bytes_[position_ + i]} << (8 * i);
  position_ += 8;
  const double value = NumberText::fromBits(bits);
  if (!std::isfinite(value) || replica::overflows(value)) {
    failed_ = true;
    return std::nullopt;
  }
  return replica::normalize(value);
}

}  // namespace brambling::MemoryImage
