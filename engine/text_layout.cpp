// Temporary: replaced by the real text layout.
#include "engine/text_layout.h"

namespace engine {
TextExtent measureText(const TextOptions& o) {
    double w = o.width > 0 ? o.width : o.text.size() * o.fontSize * 0.5;
    double h = o.height > 0 ? o.height : o.fontSize;
    return {w, h};
}
std::vector<std::string> fontFilesFor(const std::string&) { return {}; }
std::vector<char32_t> missingGlyphs(const std::string&, const std::string&) { return {}; }
}  // namespace engine
