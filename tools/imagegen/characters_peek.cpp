// A close-up of a character peeking up from the bottom of the main menu and swatted back down:
// the face of the character's own sheet (its description: the same skin, hair, beard, clothes),
// drawn as a pixel-art close-up. Frames: 1 a grin, 2 the grin with a blink, 3 to 6 the swat (the
// head squashed more and more, eyes crossed, a bump rising, sinking out of sight), 7 only the
// crown left above the edge.
//
//   anacletoStupid 750x1200 250x400*7 portraitPeek characters/anacleto.txt
#include <algorithm>

#include "tools/imagegen/characters.h"
#include "tools/imagegen/registry.h"
#include "tools/imagegen/text_util.h"

namespace imagegen {

IMAGEGEN_GENERATOR(drawPortraitPeek, "portraitPeek") {
    auto file = ctx.source(ctx.arg(0));
    characters::Description d;
    std::string err;
    if (!characters::parseDescription(readTextFile(file), d, &err)) throw std::runtime_error(file.string() + ": " + err);
    characters::Look look = d.look;
    look.kind = "portrait";
    const int k = std::max(1, static_cast<int>(look.pixel));
    Sheet s = ctx.sheet();
    s.each([&](Canvas& frame, int n) {
        const int w = frame.width() / k, h = frame.height() / k;
        characters::FramePose pose;
        pose.frame = n;
        pose.pose = "face";
        pose.keys["eyes"] = n == 1 ? "open" : n == 2 ? "closed" : "x";
        pose.keys["mouth"] = n <= 2 ? "grin" : "o";
        static const char* kSquash[] = {"1", "1", "0.85", "0.7", "0.6", "0.5", "0.5"};
        pose.keys["squash"] = kSquash[n - 1];
        // The head and shoulders in the top of the frame (the menu shows the top half), the
        // clothes running on to the frame's bottom.
        // A close-up closer than the sheets': drawn wider than the frame and cut to it.
        const int artW = w * 150 / 100, headH = w * 150 / 100;
        Canvas bust = characters::detail::drawPortraitArt(look, pose, artW, headH).crop((artW - w) / 2, 0, w, headH);
        // Raised so that the grin is in the top half too, the crown just under the frame's top.
        const int raise = headH * 12 / 100;
        Canvas whole(w, h);
        whole.blit(bust, 0, -raise);
        for (int y = headH - raise; y < h; ++y)
            for (int x = 0; x < w; ++x) whole.set(x, y, bust.get(x, headH - 1));
        // The swat: sunk out of sight.
        static const int kSink[] = {0, 0, 12, 25, 37, 50, 92};
        Canvas out(w, h);
        out.blit(whole, 0, kSink[n - 1]);
        if (n >= 3) {
            // The bump rising on his crown.
            int cx = w / 2, top = -1;
            for (int y = 0; y < h && top < 0; ++y)
                if (out.get(cx, y).a) top = y;
            Canvas bump(w, h);
            Rgba skin = look.skin;
            bump.ellipse(cx + 4, top + 1, 5, 3.5 + (n - 3) * 0.4, skin.mix(Rgba(240, 140, 130), 0.35));
            bump.ellipse(cx + 3, top, 2, 1.2, skin.mix(kWhite, 0.3));
            bump.outline(Rgba(28, 19, 32));
            out.blit(bump, 0, 0);
        }
        frame = out.scaled(k);
    });
    return s.image();
}

}  // namespace imagegen
