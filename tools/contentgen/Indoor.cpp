/*
 * Builds an indoor scene as three rooms stacked from top to bottom, with their kinds chosen by
 * theme and variant. Each room gets its size and colours first, then its wall and floor, then its
 * furniture and the beam below it. Backgrounds and fixed furniture are painted at once on the
 * kit's context, so their order decides what covers what. Loose things are handed to the kit as
 * closures with the y they stand on, along with the blocked areas and spots that belong to them.
 * Random choices share the kit's one generator, so adding or moving a draw changes everything
 * chosen after it.
 */
#include "Props.h"
#include "SceneKit.h"

#include <cmath>

namespace contentgen {

namespace {

// One storey of the picture: its vertical extent in pixels and the palette its painters share.
// MakeRoom fills it, and the painters only read it.
struct Room {
    // Selects the branch in Furniture, where anything other than kitchen, library or living is
    // furnished as an attic.
    std::string kind;
    double top, bottom, floorY; // floorY: where the wall meets the floor
    Rgb wall, wall2, floor, wood, fabric, accent;
};

// Paints the empty room from back to front: wall colour, one of three patterns, floor, skirting
// board, side shading. It covers the whole room area, so it has to run before Furniture.
void PaintWall(SceneKit& kit, const Room& room) {
    cairo_t* cr = kit.Cr();
    double w = kit.Request().width;
    cairo_rectangle(cr, 0, room.top, w, room.floorY - room.top);
    room.wall.Set(cr);
    cairo_fill(cr);
    int style = int(kit.Random().Next() % 3);
    if (style == 0) {
        for (double x = 0; x < w; x += 120) {
            cairo_rectangle(cr, x, room.top, 50, room.floorY - room.top);
        }
        room.wall2.Set(cr, 0.45);
        cairo_fill(cr);
    } else if (style == 1) {
        for (double y = room.top + 40; y < room.floorY; y += 110) {
            // Odd rows start 60 further in, half the 120 spacing. The first row, 40 below the top,
            // gives 40 / 110 = 0 and starts at 0; the next, at 150, gives 1 and starts at 60.
            for (double x = (int((y - room.top) / 110) % 2) * 60; x < w; x += 120) {
                cairo_arc(cr, x, y, 12, 0, 2 * M_PI);
            }
        }
        room.wall2.Set(cr, 0.6);
        cairo_fill(cr);
    } else {
        // Panelling takes the lowest 30% of the wall: on a wall 500 high it starts 150 above the
        // floor line.
        double wainscot = room.floorY - (room.floorY - room.top) * 0.3;
        cairo_rectangle(cr, 0, wainscot, w, room.floorY - wainscot);
        room.wall2.Set(cr);
        cairo_fill(cr);
        for (double x = 30; x < w; x += 200) {
            RoundRect(cr, x, wainscot + 30, 160, room.floorY - wainscot - 60, 8);
        }
        Outline(cr, room.wall2.Shade(0.8), 4);
        cairo_rectangle(cr, 0, wainscot - 14, w, 20);
        room.wood.Set(cr);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, room.floorY, w, room.bottom - room.floorY);
    LinearFill(cr, 0, room.floorY, room.floor.Shade(0.85), 0, room.bottom, room.floor.Light(0.05));
    cairo_fill(cr);
    for (double y = room.floorY + 40; y < room.bottom; y += 48) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    Rng& rng = kit.Random();
    for (double y = room.floorY; y < room.bottom; y += 48) {
        // Each row draws its own start and spacing, so the joints between boards do not line up.
        // They join the seams above in one path, stroked once after the loop. The last row may
        // reach below the room, where BuildIndoor's beam covers it.
        for (double x = rng.Range(0, 300); x < w; x += rng.Range(300, 600)) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 48);
        }
    }
    Outline(cr, room.floor.Shade(0.7), 3);
    cairo_rectangle(cr, 0, room.floorY - 10, w, 22);
    room.wood.Shade(0.9).Set(cr);
    cairo_fill(cr);
    // Shade the corners so the room reads as a box.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    // A quarter-strength dark tint at each side fades to nothing within 12% of the width, which is
    // 240 pixels in a picture 2000 wide. Furniture comes later and is not tinted by it.
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.05, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0.12, 0, 0, 0.05, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.88, 0, 0, 0.05, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0.25);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, room.top, w, room.bottom - room.top);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The beam reaches from 30 above y to 40 below it, so callers pass a y that is not its middle.
void PaintBeam(SceneKit& kit, double y) {
    cairo_t* cr = kit.Cr();
    double w = kit.Request().width;
    cairo_rectangle(cr, 0, y - 30, w, 70);
    LinearFill(cr, 0, y - 30, Rgb::Hex("#8a5a3a"), 0, y + 40, Rgb::Hex("#5a3a26"));
    cairo_fill(cr);
    // cairo_fill has cleared the path, so the rectangle is laid again for the outline.
    cairo_rectangle(cr, 0, y - 30, w, 70);
    Outline(cr, Rgb::Hex("#3a2618"), 4);
}

// A wall shelf with things on it: books, jars, pots; returns nothing, registers spots.
void Shelf(SceneKit& kit, const Room& room, double x0, double x1, double y) {
    // Draws the board and brackets at once, then fills the length from left to right with segments
    // of books, a jar, a plant or an empty place. Jars and plants go to the kit as hiders, with
    // measures scaled by the same s as the drawing.
    cairo_t* cr = kit.Cr();
    Rng& rng = kit.Random();
    bool night = kit.Request().night;
    RoundRect(cr, x0, y, x1 - x0, 22, 4);
    LinearFill(cr, 0, y, room.wood.Light(0.1), 0, y + 22, room.wood.Shade(0.8));
    cairo_fill_preserve(cr);
    Outline(cr, room.wood.Shade(0.5), 3);
    for (double bx : {x0 + 30, x1 - 30}) {
        cairo_move_to(cr, bx, y + 22);
        cairo_line_to(cr, bx, y + 70);
        // Both brackets slope towards the middle of the shelf: the left one runs 40 to the right,
        // the right one 40 to the left.
        cairo_line_to(cr, bx + (bx < (x0 + x1) / 2 ? 40 : -40), y + 22);
        Outline(cr, room.wood.Shade(0.6), 6);
    }
    double x = x0 + 20;
    while (x < x1 - 120) {
        double roll = rng.Unit();
        double seg = rng.Range(160, 320);
        // Keeps the segment 20 short of the shelf's end. The loop stops 120 before that end, so
        // even a cut segment is longer than 100.
        seg = std::min(seg, x1 - 20 - x);
        if (roll < 0.4 || room.kind == "library") {
            props::Books(cr, x, x + seg, y, rng.Range(110, 150), rng.Next(), night);
        } else if (roll < 0.6) {
            double s = rng.Range(0.7, 0.9);
            static const char* fills[] = {"#e0a73c", "#b8433a", "#6fa35a", "#d8cfb8"};
            Rgb content = Rgb::Hex(fills[rng.Next() % 4]);
            double jx = x + seg / 2;
            kit.AddHider(jx, y, 90 * s, 130 * s, 110 * s, 170 * s,
                         [=](cairo_t* c) { props::Jar(c, jx, y, s, content); });
        } else if (roll < 0.8) {
            double s = rng.Range(0.55, 0.7);
            double px = x + seg / 2;
            Rgb pot = Rgb::Hex("#c4683f"), leaf = Rgb::Hex("#5f9e45");
            uint64_t seed = rng.Next();
            kit.AddHider(px, y, 150 * s, 300 * s, 130 * s, 170 * s,
                         [=](cairo_t* c) { props::Pot(c, px, y, s, pot, leaf, seed); });
        } else {
            kit.AddSpot({Spot::Top, x + seg / 2, y, 160, 0, false});
        }
        x += seg + rng.Range(10, 40);
    }
}

void Window(SceneKit& kit, const Room& room, double x, double sill) {
    double ww = 360, wh = 380;
    props::Window(kit.Cr(), x, sill, ww, wh, Rgb::Hex("#f4efe6"), room.fabric, kit.Request().night);
    // The two spots on the sill are shifted independently, so they may lie close together or
    // apart.
    kit.AddSpot({Spot::Peek, x + kit.Random().Range(-80, 80), sill - 4, 130, 0, false});
    kit.AddSpot({Spot::Top, x + kit.Random().Range(-90, 90), sill - 2, 150, 0, false});
}

// Picks one random thing to stand at (x, y). Furniture calls it between BeginItem and EndItem and
// may call it again for the same place, so it goes through the kit alone: pixels painted straight
// on the context could not be taken back.
void FloorItem(SceneKit& kit, const Room& room, double x, double y) {
    Rng& rng = kit.Random();
    double roll = rng.Unit();
    uint64_t seed = rng.Next();
    const std::string& k = room.kind;
    if (roll < 0.3) {
        double r2 = rng.Unit();
        // Kitchens get no cushions; their share falls through to the book stacks, which then take
        // 55% of this group instead of 25%.
        if (r2 < 0.3 && k != "kitchen") {
            double s = rng.Range(0.9, 1.15);
            Rgb a = room.fabric, b = room.accent.Light(0.2);
            kit.AddHider(x, y, 240 * s, 124 * s, 90 * s, 190 * s,
                         [=](cairo_t* c) { props::Cushions(c, x, y, s, a, b, seed); });
        } else if (r2 < 0.55) {
            double s = rng.Range(0.9, 1.1);
            kit.AddHider(x, y, 200 * s, 140 * s, 100 * s, 190 * s,
                         [=](cairo_t* c) { props::BookStack(c, x, y, s, seed); });
        } else if (r2 < 0.8) {
            double bw = rng.Range(170, 230), bh = bw * rng.Range(0.6, 0.8);
            Rgb card = Rgb::Hex("#c99a62").Mix(Rgb::Hex("#e0c49a"), rng.Unit());
            int id = kit.NewId();
            kit.Depth().Add(y, [=](cairo_t* c) { props::CardboardBox(c, x, y, bw, bh, card); });
            // The block is the box's outline standing on y. The same id goes to the block and to
            // the spot on its upper edge, which ties the two together.
            kit.Block(x - bw / 2, y - bh, bw, bh, y, id);
            kit.AddSpot({Spot::Peek, x, y - bh, 120, 0, false}, id);
        } else {
            double s = rng.Range(0.8, 0.95);
            Rgb fabric = room.fabric.Mix(room.accent, 0.4);
            int id = kit.NewId();
            kit.Depth().Add(y, [=](cairo_t* c) { props::Armchair(c, x, y, s, fabric); });
            kit.Block(x - 190 * s, y - 330 * s, 380 * s, 330 * s, y, id);
            // The spot lies 150 * s above the ground, inside the chair's own 330 * s high block,
            // and carries the chair's id.
            kit.AddSpot({Spot::Top, x, y - 150 * s, 150, 0, false}, id);
        }
        return;
    }
    // Stretches the remaining 0.3 to 1 back to 0 to 1, so the limits below are shares of this
    // group: 0.65 becomes 0.5 and picks a crate. A pot, at 22% of the 70% left, comes up about 15%
    // of the time.
    roll = (roll - 0.3) / 0.7;
    if (roll < 0.22) {
        double s = rng.Range(0.8, 1.0);
        Rgb pot = room.accent, leaf = Rgb::Hex("#5f9e45");
        kit.AddHider(x, y, 150 * s, 300 * s, 140 * s, 220 * s,
                     [=](cairo_t* c) { props::Pot(c, x, y, s, pot, leaf, seed); });
    } else if (roll < 0.42) {
        double s = rng.Range(0.8, 1.0);
        Rgb wicker = Rgb::Hex("#c99a5a");
        kit.AddHider(x, y, 230 * s, 150 * s, 110 * s, 200 * s,
                     [=](cairo_t* c) { props::Basket(c, x, y, s, wicker); });
    } else if (roll < 0.62 || k == "attic") {
        double cw = rng.Range(160, 240), ch = cw * rng.Range(0.7, 0.95);
        Rgb wood = Rgb::Hex("#c2925f").Mix(room.wood, 0.4);
        // Slightly over half the crates become hiders; the others are solid blocks with a place to
        // peek over the top edge.
        if (rng.Chance(0.55)) {
            kit.AddHider(x, y, cw, ch, ch * 0.75, ch * 1.5,
                         [=](cairo_t* c) { props::Crate(c, x, y, cw, ch, wood); });
        } else {
            int id = kit.NewId();
            kit.Depth().Add(y, [=](cairo_t* c) { props::Crate(c, x, y, cw, ch, wood); });
            kit.Block(x - cw / 2, y - ch, cw, ch, y, id);
            kit.AddSpot({Spot::Peek, x, y - ch, 120, 0, false}, id);
        }
    } else if (roll < 0.78) {
        double s = rng.Range(0.8, 1.0);
        Rgb shade = room.accent.Light(0.3);
        int id = kit.NewId();
        kit.Depth().Add(y, [=](cairo_t* c) { props::Lamp(c, x, y, s, shade); });
        // The light sits at 330 * s, below the top of the 430 * s high block, and scales with the
        // lamp.
        kit.AddLight(x, y - 330 * s, 300 * s);
        kit.Block(x - 85 * s, y - 430 * s, 170 * s, 430 * s, y, id);
        kit.AddSpot({Spot::Open, x + 150, y, 170, 0, false});
    } else {
        double r = rng.Range(40, 55);
        Rgb a = room.accent, b = Rgb::Hex("#fbf3e4");
        // A ball claims a strip of ground as wide as itself, from x - r, and adds no block. Its
        // open spot lies 2.6 radii to the left, 130 pixels for r = 50.
        kit.Stand(x - r, 2 * r, y);
        kit.Depth().Add(y, [=](cairo_t* c) { props::Ball(c, x, y, r, a, b); });
        kit.AddSpot({Spot::Open, x - r * 2.6, y, 170, 0, false});
    }
}

// Places the fixed pieces for the kind of room, then scatters loose things over the floor in the
// same way for every kind. Fixed pieces must suit the PaintWall background already on the context.
void Furniture(SceneKit& kit, const Room& room) {
    Rng& rng = kit.Random();
    cairo_t* cr = kit.Cr();
    double w = kit.Request().width;
    double wallH = room.floorY - room.top;
    double floorMid = room.floorY + (room.bottom - room.floorY) * 0.45;
    if (room.kind == "kitchen") {
        double cx0 = rng.Range(60, 500), cx1 = cx0 + rng.Range(1300, 1700);
        double ctop = room.floorY - 60 + 40;
        // With floorY at 1000 the counter runs from 680 to 1020: ctop is 980 and the front goes 40
        // further, far enough to hide the skirting board behind it.
        double counterTop = ctop - 300;
        cairo_rectangle(cr, cx0, counterTop, cx1 - cx0, ctop - counterTop + 40);
        LinearFill(cr, 0, counterTop, room.wood.Light(0.2), 0, ctop, room.wood.Shade(0.85));
        cairo_fill_preserve(cr);
        Outline(cr, room.wood.Shade(0.5), 4);
        // Widths from 1300 to 1700 give five to seven doors. At 1360 there are six, spaced (1360 -
        // 40) / 6 = 220 apart and 200 wide, leaving gaps of 20.
        int doors = int((cx1 - cx0) / 220);
        int open = rng.Int(0, doors - 1);
        for (int i = 0; i < doors; ++i) {
            double dx = cx0 + 20 + i * (cx1 - cx0 - 40) / doors;
            double dw = (cx1 - cx0 - 40) / doors - 20;
            RoundRect(cr, dx, counterTop + 40, dw, ctop - counterTop - 20, 8);
            if (i == open) {
                Rgb::Hex("#2a2020").Set(cr);
                cairo_fill(cr);
                // The one open cupboard is filled dark and offers a shadow spot 10 above its lower
                // edge.
                kit.AddSpot({Spot::Shadow, dx + dw / 2, ctop + 10,
                             std::min(150.0, ctop - counterTop - 70), 0, true});
            } else {
                Outline(cr, room.wood.Shade(0.6), 4);
                cairo_arc(cr, dx + dw - 26, counterTop + 120, 9, 0, 2 * M_PI);
                Rgb::Hex("#d9c27a").Set(cr);
                cairo_fill(cr);
            }
        }
        // The worktop comes after the doors and overhangs the cabinet by 20 on each side. Its
        // upper edge, counterTop - 30, is the line the spots below stand on.
        RoundRect(cr, cx0 - 20, counterTop - 30, cx1 - cx0 + 40, 40, 8);
        Rgb::Hex("#e8e4dc").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, Rgb::Hex("#9a968c"), 4);
        for (int i = 0; i < 3; ++i) {
            kit.AddSpot(
                {Spot::Top, rng.Range(cx0 + 100, cx1 - 100), counterTop - 30, 160, 0, false});
        }
        Shelf(kit, room, cx0, cx1, room.top + wallH * 0.28);
        Window(kit, room, cx1 + (w - cx1) / 2, room.top + wallH * 0.6);
    } else if (room.kind == "library") {
        double x = rng.Range(40, 120);
        // Cases are added while more than 500 pixels remain. Each is at least 560 wide, so the
        // last one may run past the right side, where the picture cuts it off.
        while (x < w - 500) {
            double bw = rng.Range(560, 760);
            double bt = room.top + 60, bb = room.floorY + 30;
            cairo_rectangle(cr, x, bt, bw, bb - bt);
            LinearFill(cr, 0, bt, room.wood.Shade(0.95), 0, bb, room.wood.Shade(0.75));
            cairo_fill_preserve(cr);
            Outline(cr, room.wood.Shade(0.45), 5);
            cairo_rectangle(cr, x + 24, bt + 24, bw - 48, bb - bt - 48);
            room.wood.Shade(0.45).Set(cr);
            cairo_fill(cr);
            int shelves = 4;
            for (int i = 1; i <= shelves; ++i) {
                // Divides the inner height into four equal compartments; sy - 14 is the top of
                // each board, where books and spots stand.
                double sy = bt + 24 + i * (bb - bt - 48) / shelves;
                cairo_rectangle(cr, x + 24, sy - 14, bw - 48, 18);
                room.wood.Set(cr);
                cairo_fill(cr);
                double bx = x + 30;
                while (bx < x + bw - 60) {
                    double seg = rng.Range(120, 260);
                    seg = std::min(seg, x + bw - 30 - bx);
                    // Roughly one segment in five stays free of books, but only if it is wider
                    // than 150; narrow leftovers at the end of a board are filled with books.
                    if (rng.Chance(0.22) && seg > 150) {
                        bool dark = rng.Chance(0.5);
                        kit.AddSpot({dark ? Spot::Shadow : Spot::Top, bx + seg / 2, sy - 14,
                                     std::min(150.0, (bb - bt) / shelves - 40), 0, dark});
                    } else {
                        props::Books(cr, bx, bx + seg, sy - 14, (bb - bt) / shelves - 50,
                                     rng.Next(), kit.Request().night);
                    }
                    bx += seg + 6;
                }
            }
            x += bw + rng.Range(40, 200);
        }
        props::Rug(cr, w / 2, floorMid + 40, 1400, 200, room.accent, room.accent.Light(0.4));
    } else if (room.kind == "living") {
        // The centre keeps 700 from both sides, so even the widest sofa, 550 to each side, stays
        // 150 inside the picture.
        double sx = rng.Range(700, w - 700), sw = rng.Range(900, 1100), sh = 420;
        double sy = room.floorY + 90;
        Rgb fabric = room.fabric;
        int id = kit.NewId();
        kit.BeginItem();
        kit.Depth().Add(sy, [=](cairo_t* c) { props::Sofa(c, sx, sy, sw, sh, fabric); });
        kit.Block(sx - sw / 2, sy - sh, sw, sh, sy, id);
        kit.EndItem();
        // Three places share the sofa's id: behind the back, on the seat at 45% of the height, and
        // in the low gap underneath. Offsets stay within 30% of the width, so a sofa 1000 wide
        // keeps them 200 from its ends.
        kit.AddSpot({Spot::Peek, sx + rng.Range(-sw * 0.3, sw * 0.3), sy - sh + 4, 130, 0, false},
                    id);
        kit.AddSpot({Spot::Top, sx + rng.Range(-sw * 0.3, sw * 0.3), sy - sh * 0.45, 170, 0, false},
                    id);
        kit.AddSpot({Spot::Shadow, sx + rng.Range(-sw * 0.3, sw * 0.3), sy - 2, 55, 0, true}, id);
        for (double fx : {sx - 250.0, sx + 250.0}) {
            props::Frame(cr, fx, room.top + wallH * 0.45, rng.Range(220, 300), rng.Range(180, 260),
                         room.wood, rng.Next());
        }
        // The window goes to the side away from the sofa's centre, and the longer shelf to the
        // side opposite the window, so they do not compete for wall space.
        double windowX = sx > w / 2 ? 350 : w - 350;
        if (windowX > w / 2) {
            Shelf(kit, room, rng.Range(60, 200), rng.Range(500, 650), room.top + wallH * 0.35);
        } else {
            Shelf(kit, room, w - rng.Range(500, 650), w - rng.Range(60, 200),
                  room.top + wallH * 0.35);
        }
        Shelf(kit, room, windowX - 220, windowX + 220, room.top + wallH * 0.12);
        Window(kit, room, windowX, room.top + wallH * 0.75);
        props::Rug(cr, sx, floorMid + 60, 1500, 220, room.accent, room.accent.Light(0.4));
        double tx = sx + rng.Range(-200, 200), ty = room.bottom - 140;
        Rgb wood = room.wood;
        int tid = kit.NewId();
        // The table's ground is its whole top seen from the front: nothing stands on or in it.
        kit.BeginItem();
        kit.Stand(tx - 270, 540, ty);
        kit.Depth().Add(ty, [=](cairo_t* c) { props::Table(c, tx, ty, 520, 170, wood); });
        // Only a strip 50 high at the table top is blocked, from 180 to 130 above the ground. The
        // space below stays open for the shadow spot between the legs.
        kit.Block(tx - 260, ty - 180, 520, 50, ty, tid);
        kit.EndItem();
        kit.AddSpot({Spot::Shadow, tx + rng.Range(-100, 100), ty - 4, 110, 0, true}, tid);
        kit.AddSpot({Spot::Top, tx + rng.Range(-150, 150), ty - 180, 150, 0, false}, tid);
    } else {
        // Starts far outside the picture so the first window passes the distance test without a
        // retry.
        double firstX = -1e9;
        for (int i = 0; i < 2; ++i) {
            double rx = rng.Range(300, w - 300), ry = room.top + wallH * rng.Range(0.3, 0.5);
            // Round windows keep apart; after a few tries the second one is left out.
            for (int attempt = 0; attempt < 6 && std::abs(rx - firstX) < 340; ++attempt) {
                rx = rng.Range(300, w - 300);
            }
            // Two circles of radius 130 need 260 between centres; asking for 340 leaves 80 of wall
            // between them.
            if (std::abs(rx - firstX) < 340) {
                break;
            }
            firstX = rx;
            cairo_arc(cr, rx, ry, 130, 0, 2 * M_PI);
            (kit.Request().night ? Rgb::Hex("#2c3a66") : Rgb::Hex("#a7d8f0")).Set(cr);
            cairo_fill_preserve(cr);
            Outline(cr, room.wood.Shade(0.6), 18);
            cairo_move_to(cr, rx - 130, ry);
            cairo_line_to(cr, rx + 130, ry);
            cairo_move_to(cr, rx, ry - 130);
            cairo_line_to(cr, rx, ry + 130);
            Outline(cr, room.wood.Shade(0.6), 10);
        }
        // The slanted rafters are painted after the windows and may cross them.
        for (double bx = 150; bx < w; bx += rng.Range(500, 800)) {
            cairo_move_to(cr, bx, room.top);
            cairo_line_to(cr, bx + 200, room.floorY);
            Outline(cr, room.wood.Shade(0.7), 30);
        }
        Shelf(kit, room, rng.Range(800, 1200), rng.Range(1700, 2200), room.top + wallH * 0.6);
    }
    double y0 = room.floorY + 70;
    // Spare places on the floor, for rooms that must hold many cats; crowded ones are filtered out.
    for (int i = 0; i < 14; ++i) {
        kit.AddSpot(
            {Spot::Open, rng.Range(150, w - 150), rng.Range(y0, room.bottom - 90), 170, 0, false});
    }
    // Two loose rows of things on the floor, the nearer one offset so they do not line up.
    for (int row = 0; row < 2; ++row) {
        // Splits the usable floor into a far and a near half. With y0 at 1000 and the lower limit
        // at 1200, the first row lies between 1000 and 1100 and the second between 1100 and 1200.
        double ya = row == 0 ? y0 : (y0 + room.bottom - 90) / 2;
        double yb = row == 0 ? (y0 + room.bottom - 90) / 2 : room.bottom - 90;
        for (double x = 200 + row * rng.Range(80, 180); x < w - 150; x += rng.Range(300, 460)) {
            double y = rng.Range(ya, yb);
            if (rng.Chance(0.78)) {
                // The first try uses the planned x, later ones shift it by up to 120 either way
                // and roll a new thing. If EndItem returns false three times, no further try is
                // made here.
                for (int attempt = 0; attempt < 3; ++attempt) {
                    kit.BeginItem();
                    FloorItem(kit, room, x + (attempt ? rng.Range(-120, 120) : 0), y);
                    if (kit.EndItem()) {
                        break;
                    }
                }
            } else {
                kit.AddSpot({Spot::Open, x, y, 170, 0, false});
            }
        }
    }
}

// Draws the proportions and colours of one room. The order of the draws matters, and a kitchen
// takes one more than other kinds because of its chance of a pale floor.
Room MakeRoom(const std::string& kind, double top, double bottom, int variant, Rng& rng) {
    static const char* walls[] = {"#f3e2c7", "#dfe9dc", "#e9d9e6", "#dfe6ef", "#f2d6c2",
                                  "#efe9d2", "#c9d9c4", "#e6c9b0", "#b9c9d9", "#d9c2a0"};
    static const char* floors[] = {"#b9875a", "#a5744c", "#c79f70",
                                   "#8f6648", "#6f5140", "#d2b48a"};
    static const char* fabrics[] = {"#c95f5f", "#5f86c9", "#6fae7a", "#d9a441", "#8f6fc2"};
    Room r;
    r.kind = kind;
    r.top = top;
    r.bottom = bottom;
    // The floor line falls 62% to 72% of the way down: between 620 and 720 for a room from 0 to
    // 1000.
    r.floorY = top + (bottom - top) * rng.Range(0.62, 0.72);
    // The variant shifts the random index, so two variants with the same draw can still get
    // different walls.
    r.wall = Rgb::Hex(walls[(variant + rng.Next()) % 10]);
    r.wall2 = r.wall.Shade(0.9);
    r.floor = Rgb::Hex(floors[rng.Next() % 6]);
    if (kind == "kitchen" && rng.Chance(0.5)) {
        r.floor = Rgb::Hex("#d8d2c4");
    }
    r.wood = Rgb::Hex("#9a6a44").Mix(Rgb::Hex("#c9a27a"), rng.Range(0, 1));
    r.fabric = Rgb::Hex(fabrics[rng.Next() % 5]);
    // Drawn separately from the fabric and from the same list, so both may be the same colour.
    r.accent = Rgb::Hex(fabrics[rng.Next() % 5]);
    return r;
}

} // namespace

// Chooses the three room kinds, then paints the storeys from the top down, because each step
// covers part of the one before.
Scene BuildIndoor(const SceneRequest& request) {
    SceneKit kit(request);
    Rng& rng = kit.Random();
    std::vector<std::string> kinds;
    if (request.theme == "kitchen") {
        kinds = {"kitchen", rng.Chance(0.5) ? "living" : "attic", "kitchen"};
    } else if (request.theme == "library") {
        kinds = {"library", rng.Chance(0.5) ? "living" : "attic", "library"};
    } else if (request.theme == "attic") {
        kinds = {"attic", "attic", "attic"};
    } else {
        static const char* middles[] = {"living", "kitchen", "library"};
        // Without a known theme the variant decides: 4 gives attic, kitchen, living, and 5 gives
        // living, library, living.
        kinds = {request.variant % 2 ? "living" : "attic", middles[request.variant % 3], "living"};
    }
    double h = request.height;
    double roomH = h / double(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        Room room =
            MakeRoom(kinds[i], roomH * double(i), roomH * double(i + 1) - 40, request.variant, rng);
        // Depends on the theme, not on the room's kind, so an attic room within another theme
        // keeps the colours from MakeRoom. Adding i gives neighbouring storeys different boards.
        if (request.theme == "attic") {
            // Bare boards under the roof: the wood of the walls, dim and warm.
            static const char* boards[] = {"#c9a27a", "#b9916a", "#d2b48a", "#a98a6a"};
            room.wall = Rgb::Hex(boards[(request.variant + i) % 4]);
            room.wall2 = room.wall.Shade(0.88);
            room.floor = Rgb::Hex("#8f6648").Mix(room.wall, 0.3);
        }
        PaintWall(kit, room);
        Furniture(kit, room);
        if (i + 1 < kinds.size()) {
            // Starts exactly at the room's lower edge: 990 covers 960 to 1030 in the example
            // above. The next room's wall then paints over the last 30, leaving the beam in the
            // gap, so the beam has to come before that wall.
            PaintBeam(kit, roomH * double(i + 1) - 10);
        }
    }
    // The lowest beam sits higher, from 60 above the picture's lower edge, and covers the last 20
    // pixels of the floor.
    PaintBeam(kit, h - 30);
    return kit.Finish();
}

} // namespace contentgen
