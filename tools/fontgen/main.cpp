// fontgen: our pixel fonts, from the text grids in assets/fonts to TrueType files.
//
//   fontgen --src assets/fonts --out build/fonts        write every font (brindle-pixel.ttf, ...)
//   fontgen --src assets/fonts --specimen sheet.png     also draw a specimen sheet of all glyphs
//           [--only pixel] [--scale 2]                  one font only; pixels per design pixel
//           [--range U+0041-U+00FF]                     only these glyphs, no sample lines
//           [--line TEXT]...                            these sample lines instead
//
// Exit codes: 0 done, 1 a fault in the sources or the output, 2 a bad command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/fontgen/font_source.h"
#include "tools/fontgen/glyph_set.h"
#include "tools/fontgen/sample_sheet.h"
#include "tools/fontgen/truetype.h"

namespace fs = std::filesystem;

namespace {

// Returns the exit code for a bad command line, so callers can print and leave in one statement.
int usage(const std::string& why) {
    std::cerr << "fontgen: " << why << "\n"
              << "usage: fontgen --src DIR [--out DIR] [--specimen FILE.png] [--only FONT] [--scale N]\n"
              << "       [--range U+XXXX-U+YYYY] [--line TEXT]...\n";
    return 2;
}

// Compares whole contents first, so a file that is already right keeps its timestamp. Otherwise
// the data goes to a .tmp neighbour that is renamed over the target, and a reader does not meet a
// half-written font.
bool writeIfChanged(const fs::path& path, const std::vector<uint8_t>& data, std::string* err) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == data) return true;
        }
    }
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The enclosing block closes the stream before the rename; while it is open, part of the
        // data may still sit in its buffer.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) {
            *err = "cannot write " + tmp.string();
            return false;
        }
    }
    // The error_code form reports a failed rename through err instead of throwing.
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        *err = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string src, out, specimen, only;
    fontgen::SpecimenOptions look;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so the loop does not read it again as an option. The next
        // argument is taken as it stands, even if it starts with dashes.
        auto value = [&](std::string* into) {
            if (i + 1 >= argc) return false;
            *into = argv[++i];
            return true;
        };
        if (a == "--src") {
            if (!value(&src)) return usage("--src needs a folder");
        } else if (a == "--out") {
            if (!value(&out)) return usage("--out needs a folder");
        } else if (a == "--specimen") {
            if (!value(&specimen)) return usage("--specimen needs a file name");
        } else if (a == "--only") {
            if (!value(&only)) return usage("--only needs a font folder name");
        } else if (a == "--scale") {
            std::string v;
            if (!value(&v)) return usage("--scale needs a number");
            try {
                look.scale = std::stoi(v);
            } catch (const std::exception&) {
                // Text that is no number, or one too large for int, becomes 0 and falls into the
                // range check below, which gives one message for both kinds of mistake.
                look.scale = 0;
            }
            if (look.scale < 1 || look.scale > 16) return usage("--scale wants a whole number from 1 to 16");
        } else if (a == "--range") {
            std::string v;
            if (!value(&v)) return usage("--range needs U+XXXX-U+YYYY");
            unsigned long a0 = 0, a1 = 0;
            // Both ends are hexadecimal and inclusive, so U+0041-U+0041 picks a single glyph; a
            // reversed range is refused.
            if (std::sscanf(v.c_str(), "U+%lx-U+%lx", &a0, &a1) != 2 || a1 < a0)
                return usage("--range wants U+XXXX-U+YYYY");
            look.first = static_cast<char32_t>(a0);
            look.last = static_cast<char32_t>(a1);
            // Turns off only the built-in samples; lines given with --line are still drawn.
            look.samples = false;
        } else if (a == "--line") {
            std::string v;
            if (!value(&v)) return usage("--line needs a text");
            look.lines.push_back(v);
        } else if (a == "--help" || a == "-h") {
            // The returned 2 is dropped on purpose, since asking for help is not an error.
            usage("our pixel fonts from text grids");
            return 0;
        } else {
            return usage("unknown option " + a);
        }
    }
    if (src.empty()) return usage("--src is required");
    if (out.empty() && specimen.empty()) return usage("nothing to do: give --out and/or --specimen");

    try {
        fontgen::FontLibrary lib = fontgen::loadLibrary(src);
        // Folder names are known only after loading, so this command-line mistake is found late
        // but still exits with 2.
        if (!only.empty() && !lib.fonts.count(only)) return usage("no font folder \"" + only + "\"");
        std::vector<fontgen::ResolvedFont> fonts;
        std::vector<std::vector<uint8_t>> files;
        for (const auto& [folder, f] : lib.fonts) {
            // A font is skipped only when nothing but a sheet is wanted. With --out the others are
            // built and written too, and --only then narrows just the sheet.
            if (!only.empty() && folder != only && specimen.size() && out.empty()) continue;
            fonts.push_back(fontgen::resolveFont(lib, folder));
            // fonts and files grow together, so index i means the same font in both.
            files.push_back(fontgen::writeTrueType(fonts.back()));
        }
        if (!out.empty()) {
            // The result is not looked at here; if the folder could not be made, writing the first
            // changed font fails and reports it.
            std::error_code ec;
            fs::create_directories(out, ec);
            std::string summary;
            // Gives text such as "a.ttf (120), b.ttf (98)". The counts leave out .notdef, which is
            // kept apart from the glyph map.
            for (const auto& f : fonts)
                summary += (summary.empty() ? "" : ", ") + f.settings.file + " (" + std::to_string(f.glyphs.size()) + ")";
            std::cout << "fontgen: " << summary << "\n";
            for (size_t i = 0; i < fonts.size(); ++i) {
                std::string err;
                // Stops at the first failure; fonts written before it stay in place.
                if (!writeIfChanged(fs::path(out) / fonts[i].settings.file, files[i], &err)) {
                    std::cerr << "fontgen: " << err << "\n";
                    return 1;
                }
            }
        }
        if (!specimen.empty()) {
            std::vector<fontgen::SpecimenFont> shown;
            // The entries point into fonts, which must not grow or be destroyed until
            // writeSpecimen has returned.
            for (size_t i = 0; i < fonts.size(); ++i)
                if (only.empty() || fonts[i].settings.folder == only) shown.push_back({&fonts[i], files[i]});
            std::string err = fontgen::writeSpecimen(shown, look, specimen);
            if (!err.empty()) {
                std::cerr << "fontgen: " << err << "\n";
                return 1;
            }
        }
    } catch (const fontgen::SourceError& e) {
        std::cerr << "fontgen: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // Catches what is not a SourceError, such as a filesystem or memory failure, so that it
        // too ends with exit code 1.
        std::cerr << "fontgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
