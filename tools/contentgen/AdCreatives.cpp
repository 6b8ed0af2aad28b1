/*
 * Paints square advert pictures with cairo and writes them together with a JSON list of their
 * texts. One static table ties each advert's texts to its paint function, and the description, the
 * list of output files and the build all walk that table, so a new entry reaches all three. The
 * scenes paint from back to front, starting with the sky and ending with the title, because later
 * shapes cover earlier ones.
 */
#include "AdCreatives.h"

#include "CatPainter.h"
#include "Image.h"
#include "Props.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace contentgen {

namespace {

// Width and height of each picture in pixels. The scenes also use fixed coordinates laid out for
// 900, so changing this value alone would not rescale them.
constexpr int SIZE = 900;
const Rgb INK = Rgb::Hex("#3a2a20");

// The texts are pointers that the entry does not own; the table fills them with string literals,
// which live as long as the program. The paint function has to draw the complete picture,
// background included.
struct Creative {
    const char* id;
    const char* advertiser;
    const char* headline;
    const char* cta;
    const char* accent;
    std::function<void(cairo_t*)> paint;
};

void Title(cairo_t* cr, const char* text, double cy, double size, const Rgb& fill) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // Centres the visible box of the text, not its starting point. The bearings are the distance
    // from the pen to that box, so taking them off puts the middle of the letters at SIZE / 2 and
    // cy.
    cairo_move_to(cr, SIZE / 2.0 - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text);
    INK.Set(cr);
    cairo_set_line_width(cr, size * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke lies half inside the letters, and the fill painted over it hides that half. At
    // size 100 the line is 16 wide, of which 8 show around each letter.
    cairo_stroke_preserve(cr);
    fill.Set(cr);
    cairo_fill(cr);
}

// Covers the whole canvas, so it has to be the first call of a scene; anything painted before it
// would disappear.
void Sky(cairo_t* cr, const char* top, const char* bottom) {
    cairo_rectangle(cr, 0, 0, SIZE, SIZE);
    LinearFill(cr, 0, 0, Rgb::Hex(top), 0, SIZE, Rgb::Hex(bottom));
    cairo_fill(cr);
}

void Ground(cairo_t* cr, double y, const char* color) {
    cairo_rectangle(cr, 0, y, SIZE, SIZE - y);
    LinearFill(cr, 0, y, Rgb::Hex(color), 0, SIZE, Rgb::Hex(color).Shade(0.8));
    cairo_fill(cr);
}

// The point x, y is where the cat stands, the middle of its lower edge: the pose's box is moved
// left by half its scaled width and up by its scaled height. The shadow is painted first so that
// it lies under the cat.
void Cat(cairo_t* cr, Pose pose, const char* coat, double x, double y, double scale, bool left,
         bool sleepy = false) {
    const PoseInfo& info = CatPainter::InfoOf(pose);
    props::SoftShadow(cr, x, y, info.width * scale * 0.45, 18 * scale, 0.25);
    cairo_save(cr);
    // Moving comes before scaling, because the offsets already include the scale and would
    // otherwise be multiplied by it again. The save and restore around it keep both from shifting
    // the title painted later.
    cairo_translate(cr, x - info.width * scale / 2, y - info.height * scale);
    cairo_scale(cr, scale, scale);
    CatPainter::Draw(cr, pose, CatPainter::CoatNamed(coat), left, sleepy);
    cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double r, const Rgb& color) {
    // Ten corners, 36 degrees apart, start at the top and alternate between r and 0.45 r: with r =
    // 46 the inner ones lie 20.7 from the centre. The first cairo_line_to starts the shape, which
    // needs a path without a current point.
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5;
        double rr = i % 2 ? r * 0.45 : r;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    color.Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, 4);
}

void Garden(cairo_t* cr) {
    Sky(cr, "#8fd3f4", "#dff3fb");
    cairo_arc(cr, 720, 170, 80, 0, 2 * M_PI);
    Rgb::Hex("#ffd65a").Set(cr);
    cairo_fill(cr);
    props::Cloud(cr, 220, 170, 1.4, 0.9, 3);
    Ground(cr, 560, "#7cc46a");
    props::Fence(cr, 0, SIZE, 560, 120, Rgb::Hex("#f3e2c0"));
    props::Flowers(cr, 60, 620, 300, 120, Rgb::Hex("#f27a9b"), 5);
    props::Flowers(cr, 560, 640, 300, 120, Rgb::Hex("#f6c445"), 9);
    props::Pot(cr, 700, 800, 1.6, Rgb::Hex("#c4683f"), Rgb::Hex("#5f9e45"), 4);
    Cat(cr, Pose::Sit, "calico", 400, 820, 1.5, false);
    Title(cr, "Purrfect Garden", 330, 82, Rgb::Hex("#fff6df"));
}

void Yarn(cairo_t* cr) {
    Sky(cr, "#b79ce8", "#f3e8ff");
    props::Rug(cr, SIZE / 2, 760, 780, 150, Rgb::Hex("#7a5cc4"), Rgb::Hex("#f6e9ff"));
    props::Ball(cr, 200, 690, 70, Rgb::Hex("#e2504c"), Rgb::Hex("#f6a19e"));
    props::Ball(cr, 700, 700, 60, Rgb::Hex("#4cb0e2"), Rgb::Hex("#a6dcf6"));
    props::Ball(cr, 610, 610, 44, Rgb::Hex("#f2b642"), Rgb::Hex("#fbe0a0"));
    Cat(cr, Pose::Stretch, "grey", 430, 790, 1.6, true);
    Star(cr, 450, 430, 46, Rgb::Hex("#ffd65a"));
    Title(cr, "Yarn Kingdom", 300, 96, Rgb::Hex("#fff6df"));
}

void Bakery(cairo_t* cr) {
    Sky(cr, "#ffd7c2", "#fff1e4");
    // Painted before the ground, which hides whatever part of it reaches below 620.
    props::Window(cr, 235, 500, 260, 260, Rgb::Hex("#f3e2c0"), Rgb::Hex("#e2768f"), false);
    Ground(cr, 620, "#c9875a");
    props::Table(cr, 560, 760, 460, 150, Rgb::Hex("#8a5a36"));
    // A cake on the table.
    RoundRect(cr, 470, 470, 180, 120, 18);
    Rgb::Hex("#f6a3b5").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, 5);
    // The icing is wider than the cake below and overlaps its top, so it is painted second. Cake,
    // icing and cherry share the centre x = 560: 470 + 180 / 2 and 460 + 200 / 2.
    RoundRect(cr, 460, 440, 200, 50, 24);
    Rgb::Hex("#fff6ef").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, 5);
    cairo_arc(cr, 560, 420, 22, 0, 2 * M_PI);
    Rgb::Hex("#e2504c").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, 4);
    Cat(cr, Pose::Peek, "orange", 250, 780, 1.8, false);
    Title(cr, "Cosy Crumbs", 110, 96, Rgb::Hex("#fff6df"));
}

void Rocket(cairo_t* cr) {
    Sky(cr, "#1d2150", "#4a3f8f");
    for (int i = 0; i < 40; ++i) {
        // Wrapped multiples scatter the dots without random numbers, so they fall in the same
        // places on every run. For i = 5, x is 1055 - 900 = 155, y is 685 - 560 = 125 and the
        // radius is 2 + 2 = 4.
        double x = std::fmod(i * 211.0, SIZE), y = std::fmod(i * 137.0, 560);
        cairo_arc(cr, x, y, 2 + i % 3, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.85);
        cairo_fill(cr);
    }
    cairo_arc(cr, 700, 200, 110, 0, 2 * M_PI);
    Rgb::Hex("#f1ede0").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, 5);
    Ground(cr, 700, "#8e86b8");
    // The rocket.
    cairo_move_to(cr, 330, 300);
    // The hull is symmetrical about x = 330: the second curve runs back up with the first one's
    // points mirrored, 420 to 240 and 390 to 270. A change on one side needs its counterpart on
    // the other.
    cairo_curve_to(cr, 420, 360, 420, 560, 390, 640);
    cairo_line_to(cr, 270, 640);
    cairo_curve_to(cr, 240, 560, 240, 360, 330, 300);
    Rgb::Hex("#f4f1ea").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, 6);
    cairo_arc(cr, 330, 440, 40, 0, 2 * M_PI);
    Rgb::Hex("#7fd0f4").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, 5);
    cairo_move_to(cr, 290, 640);
    cairo_line_to(cr, 330, 720);
    cairo_line_to(cr, 370, 640);
    Rgb::Hex("#f2a33a").Set(cr);
    cairo_fill(cr);
    Cat(cr, Pose::Sit, "tuxedo", 620, 820, 1.4, true);
    Title(cr, "Whisker Rocket", 110, 86, Rgb::Hex("#ffe9a8"));
}

void Boxes(cairo_t* cr) {
    Sky(cr, "#bfe6d6", "#eefaf4");
    Ground(cr, 640, "#d7b98a");
    props::Crate(cr, 150, 520, 200, 160, Rgb::Hex("#c99a5a"));
    props::Crate(cr, 560, 520, 200, 160, Rgb::Hex("#b98a4a"));
    props::Crate(cr, 355, 360, 200, 160, Rgb::Hex("#d9aa6a"));
    Cat(cr, Pose::Curl, "white", 460, 840, 1.5, false, true);
    Cat(cr, Pose::Peek, "tabby", 250, 540, 1.0, false);
    Title(cr, "Tidy Paws", 180, 104, Rgb::Hex("#fff6df"));
}

void Fish(cairo_t* cr) {
    Sky(cr, "#7fd3e6", "#d9f5fb");
    // Waves.
    for (int row = 0; row < 3; ++row) {
        // Each row starts 70 lower and is painted over the one before in a darker shade, so a band
        // of every earlier row stays visible above it.
        double y = 560 + row * 70;
        cairo_move_to(cr, 0, y);
        // The last step starts at x = 900 and ends at 960, so the crests run past the right edge.
        // The path then closes along the bottom corners, which fills everything under the wave.
        for (int x = 0; x <= SIZE; x += 60) {
            cairo_curve_to(cr, x + 15, y - 25, x + 45, y - 25, x + 60, y);
        }
        cairo_line_to(cr, SIZE, SIZE);
        cairo_line_to(cr, 0, SIZE);
        cairo_close_path(cr);
        Rgb::Hex("#3f9fc4").Shade(1.0 - row * 0.12).Set(cr);
        cairo_fill(cr);
    }
    // A big fish.
    Ellipse(cr, 560, 440, 150, 80);
    Rgb::Hex("#f28c4a").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, 6);
    // The tail begins at 700, a little inside the body's right end at 560 + 150 = 710, so no gap
    // opens between them.
    cairo_move_to(cr, 700, 440);
    cairo_line_to(cr, 790, 370);
    cairo_line_to(cr, 790, 510);
    cairo_close_path(cr);
    Rgb::Hex("#e26f2e").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, 6);
    cairo_arc(cr, 470, 420, 14, 0, 2 * M_PI);
    INK.Set(cr);
    cairo_fill(cr);
    Cat(cr, Pose::Sit, "siamese", 230, 700, 1.4, false);
    Title(cr, "Fishbone Cafe", 150, 90, Rgb::Hex("#fff6df"));
}

// Built on the first call and shared afterwards. The order counts: it sets the order of the JSON
// list and, through the running seed, the grain of each picture, so a new entry in the middle
// changes the grain of those after it.
const std::vector<Creative>& Creatives() {
    static const std::vector<Creative> list = {
        {"purrfect_garden", "Purrfect Garden", "Grow a garden your cats will love", "Play free",
         "#5fae4f", Garden},
        {"yarn_kingdom", "Yarn Kingdom", "Match the yarn, crown the Yarn King", "Install",
         "#7a5cc4", Yarn},
        {"cosy_crumbs", "Cosy Crumbs Bakery", "Bake 300 tiny cakes in a cosy cafe", "Play now",
         "#e2768f", Bakery},
        {"whisker_rocket", "Whisker Rocket", "Fly a cat to the moon and back", "Launch", "#4a3f8f",
         Rocket},
        {"tidy_paws", "Tidy Paws Puzzle", "Sort the boxes, free the kittens", "Try it", "#c99a5a",
         Boxes},
        {"fishbone_cafe", "Fishbone Cafe", "Tuna treats delivered to your door", "Order", "#3f9fc4",
         Fish},
    };
    return list;
}

// Has no extension because the JSON list stores the path in this form; code that deals with the
// file itself adds ".png".
std::string PicturePath(const Creative& c) {
    return std::string("Sprites/Ads/") + c.id;
}

} // namespace

std::string AdCreativesDescription() {
    std::string text;
    for (const auto& c : Creatives()) {
        text += std::string(c.id) + c.headline + c.cta + c.accent;
    }
    return text;
}

// Has to match what BuildAdCreatives writes: the JSON list and one picture per entry, as paths
// relative to the output folder.
std::vector<std::string> AdCreativeOutputs() {
    std::vector<std::string> outputs{std::string(AD_CREATIVES_LIST) + ".json"};
    for (const auto& c : Creatives()) {
        outputs.push_back(PicturePath(c) + ".png");
    }
    return outputs;
}

void BuildAdCreatives(const std::filesystem::path& out) {
    nlohmann::json list = nlohmann::json::array();
    // Counts up by one per picture, so each gets a seed of its own and a rebuild hands out the
    // same seeds again.
    std::uint64_t seed = 11;
    for (const auto& c : Creatives()) {
        Image img(SIZE, SIZE);
        c.paint(img.Cr());
        // Comes after painting, since the scene's sky would cover any grain laid down earlier.
        img.Grain(0.025, seed++);
        std::filesystem::path file = out / (PicturePath(c) + ".png");
        std::filesystem::create_directories(file.parent_path());
        img.WritePng(file);
        list.push_back({{"id", c.id},
                        {"advertiser", c.advertiser},
                        {"headline", c.headline},
                        {"cta", c.cta},
                        {"picture", PicturePath(c)},
                        {"color", c.accent}});
    }
    std::filesystem::path json = out / (std::string(AD_CREATIVES_LIST) + ".json");
    std::filesystem::create_directories(json.parent_path());
    // Written after the loop, when the pictures it names have been handled.
    std::ofstream(json) << nlohmann::json{{"creatives", list}}.dump(2) << "\n";
}

} // namespace contentgen
