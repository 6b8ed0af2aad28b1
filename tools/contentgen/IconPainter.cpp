/*
 * Paints the square portraits of the collection: a backdrop, a cat drawn by CatPainter, then a
 * collar or crown where they apply. The design number selects the coat, collar and pose from a
 * table, while legendary cats take one of three special coats and always sit. Each collectable cat
 * is painted twice, in colour and in grey, and the placeholder reuses the same portrait code with
 * a single flat colour. The file names written here must match the outputs that ContentJobs.cpp
 * declares.
 */
#include "IconPainter.h"

#include "CatPainter.h"
#include "Image.h"

#include <cmath>

namespace contentgen {

namespace {

constexpr int SIZE = 512;

struct Design {
    const char* coat;
    const char* collar;
    int pose; // 0 sit, 1 lie, 2 curl
};

// The order matters: an item's place in the catalogue is its index here, so moving a row changes
// which cat an item shows. New rows go at the end, though even that changes the designs that had
// wrapped round.
const Design DESIGNS[] = {
    {"cream", "#e25d6a", 0},   {"orange", "#5aa8e2", 1}, {"calico", "#6fbf73", 0},
    {"grey", "#f2b642", 0},    {"orange", "#9b6fd1", 0}, {"grey", "#e25d6a", 2},
    {"tabby", "#f08a4b", 1},   {"cream", "#d94f8a", 0},  {"white", "#f2b642", 0},
    {"siamese", "#e25d6a", 1}, {"white", "#5aa8e2", 2},  {"silver", "#9b6fd1", 0},
    {"tuxedo", "#d9534f", 0},
};

// Legendary cats wear coats no ordinary cat has.
Coat LegendCoat(int design) {
    // Three coats in turn, so legendary designs 2, 5 and 8 all get the last one.
    switch (design % 3) {
    case 0:
        return {"moon",
                Pattern::Points,
                Rgb::Hex("#d8dcf5"),
                Rgb::Hex("#5a5fa8"),
                Rgb::Hex("#ffffff"),
                Rgb::Hex("#7fd3ff")};
    case 1:
        return {"gold",
                Pattern::Tabby,
                Rgb::Hex("#f2c14e"),
                Rgb::Hex("#c98a1a"),
                Rgb::Hex("#fff1c4"),
                Rgb::Hex("#3fae6a")};
    default:
        return {"aurora",
                Pattern::Calico,
                Rgb::Hex("#e8f4ff"),
                Rgb::Hex("#7ad6c8"),
                Rgb::Hex("#ffffff"),
                Rgb::Hex("#c07aff")};
    }
}

// The gradient fades to zero alpha at radius 256, and cairo extends the last stop outwards, so the
// corners of the icon stay transparent.
void Backdrop(cairo_t* cr, bool legend) {
    cairo_pattern_t* p =
        cairo_pattern_create_radial(SIZE / 2, SIZE / 2, 20, SIZE / 2, SIZE / 2, SIZE / 2);
    if (legend) {
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.93, 0.6, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.8, 0.3, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
    } else {
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    }
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    if (legend) {
        // Twelve rays, one every 30 degrees and each 0.18 radians wide, about 10 degrees. They
        // form one path that is filled once.
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            cairo_move_to(cr, SIZE / 2, SIZE / 2);
            cairo_arc(cr, SIZE / 2, SIZE / 2, SIZE / 2, a, a + 0.18);
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.35);
        cairo_fill(cr);
    }
}

// The point given is the middle of the crown's base. The crown rises 64 above it and is 120 wide
// at the tips.
void Crown(cairo_t* cr, double cx, double cy) {
    cairo_move_to(cr, cx - 50, cy);
    cairo_line_to(cr, cx - 60, cy - 50);
    cairo_line_to(cr, cx - 28, cy - 24);
    cairo_line_to(cr, cx, cy - 64);
    cairo_line_to(cr, cx + 28, cy - 24);
    cairo_line_to(cr, cx + 60, cy - 50);
    cairo_line_to(cr, cx + 50, cy);
    cairo_close_path(cr);
    LinearFill(cr, 0, cy - 64, Rgb::Hex("#fff0a0"), 0, cy, Rgb::Hex("#e0a020"));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#8a5a10"), 5);
    for (double dx : {-30.0, 0.0, 30.0}) {
        cairo_arc(cr, cx + dx, cy - 12, 7, 0, 2 * M_PI);
        Rgb::Hex(dx == 0 ? "#e2384a" : "#3a8ae0").Set(cr);
        cairo_fill(cr);
    }
}

void DrawPortrait(cairo_t* cr, const Coat& coat, int pose, const Rgb& collar, bool legend) {
    Pose p = pose == 0 ? Pose::Sit : pose == 1 ? Pose::Lie : Pose::Curl;
    const PoseInfo& info = CatPainter::InfoOf(p);
    // Fits the pose into 400 by 400 without stretching it. A pose of 200 by 250 gets min(2, 1.6) =
    // 1.6 and becomes 320 by 400, placed with its left at 96 and its top at 72. The bottom always
    // rests at 472, so the cats share one floor line.
    double scale = std::min(400.0 / info.width, 400.0 / info.height);
    cairo_save(cr);
    cairo_translate(cr, (SIZE - info.width * scale) / 2, SIZE - 40 - info.height * scale);
    cairo_scale(cr, scale, scale);
    CatPainter::Draw(cr, p, coat, false, false);
    // The collar's coordinates are in the units of the sitting pose and fit its neck alone, so the
    // other poses go without. It must be drawn before the restore, while the pose's scale still
    // applies.
    if (p == Pose::Sit) {
        cairo_move_to(cr, 62, 112);
        cairo_curve_to(cr, 80, 126, 120, 126, 138, 112);
        collar.Set(cr);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        cairo_arc(cr, 100, 126, 9, 0, 2 * M_PI);
        Rgb::Hex("#f6d04d").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, Rgb::Hex("#8a6a10"), 2.5);
    }
    double crownX = p == Pose::Sit ? 100 : p == Pose::Lie ? 82 : 70;
    double crownY = p == Pose::Sit ? 30 : p == Pose::Lie ? 36 : 66;
    cairo_restore(cr);
    if (legend) {
        // The scale is gone after the restore, so the crown's spot in the pose is mapped to the
        // canvas by hand with the same offset and scale. The crown itself thus keeps one size
        // whatever the pose's scale. Change this together with the translate above.
        double x = (SIZE - info.width * scale) / 2 + crownX * scale;
        double y = SIZE - 40 - info.height * scale + crownY * scale;
        Crown(cr, x, y);
    }
}

} // namespace

void BuildCollectionIcon(const std::string& icon, int design, bool legend,
                         const std::filesystem::path& out) {
    // The index wraps after the 13 rows: design 14 uses row 1. A legendary cat still takes its
    // collar colour from that row, though its coat and pose come from elsewhere.
    const Design& d = DESIGNS[size_t(design) % std::size(DESIGNS)];
    Coat coat = legend ? LegendCoat(design) : CatPainter::CoatNamed(d.coat);
    // The picture is painted afresh for each pass, and the grey is applied last so that it covers
    // the backdrop and crown as well as the cat.
    for (bool grey : {false, true}) {
        Image img(SIZE, SIZE);
        Backdrop(img.Cr(), legend);
        DrawPortrait(img.Cr(), coat, legend ? 0 : d.pose, Rgb::Hex(d.collar), legend);
        if (grey) {
            img.Greyscale(0.25);
        }
        img.WritePng(out / (icon + (grey ? "_2.png" : ".png")));
    }
}

void BuildComingSoonIcon(const std::filesystem::path& out) {
    Image img(SIZE, SIZE);
    cairo_t* cr = img.Cr();
    // With all the colours alike the coat shows no markings, which leaves a plain grey cat as the
    // ground for the question mark.
    Coat shadow{"shadow",
                Pattern::Solid,
                Rgb::Hex("#9aa0ad"),
                Rgb::Hex("#9aa0ad"),
                Rgb::Hex("#9aa0ad"),
                Rgb::Hex("#9aa0ad")};
    DrawPortrait(cr, shadow, 0, Rgb::Hex("#9aa0ad"), false);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 200);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "?", &ext);
    // Centres the ink of the glyph, not its advance. With a width of 90 and a bearing of 8 the pen
    // starts at 256 - 45 - 8 = 203, so the ink runs from 211 to 301. The baseline is fixed at 330.
    cairo_move_to(cr, SIZE / 2 - ext.width / 2 - ext.x_bearing, 330);
    cairo_text_path(cr, "?");
    Rgb::Hex("#ffffff").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#5a6070"), 8);
    img.WritePng(out / (std::string(COMING_SOON_ICON) + ".png"));
}

} // namespace contentgen
