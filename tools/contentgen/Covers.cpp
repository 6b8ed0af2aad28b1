/*
 * Picks a prop to stand at a given spot on a map, chosen by the map's theme and a seed, and
 * returns a function that draws it later. All random choices are made before that function is
 * built and it holds copies of what it needs, so it can run after the caller's values are gone. A
 * second function wraps such a drawing to lay the night tint over it.
 */
#include "Props.h"

namespace contentgen {

DrawFn CoverProp(const std::string& theme, double x, double y, double w, double h,
                 const Rgb& ground, uint64_t seed) {
    Rng rng(theme, seed);
    // This first draw chooses the kind of prop, and later draws from the same stream choose its
    // colours. An extra draw placed before or between them would change the look of existing maps.
    double roll = rng.Unit();
    // Below 0.55 comes grass, from there to 0.8 flowers in grass, and above that a rock.
    if (theme == "garden" || theme == "park") {
        if (roll < 0.55) {
            // Grass takes the colour of the lawn it grows from, so it reads as part of the map.
            Rgb leaf = ground.Mix(Rgb::Hex("#3f8a3a"), rng.Range(0.35, 0.7));
            return [=](cairo_t* c) { props::GrassTuft(c, x, y, w, h, leaf, seed); };
        }
        if (roll < 0.8) {
            static const char* petals[] = {"#e25d6a", "#f2b642", "#9b6fd1", "#f4f0e8", "#f08a4b"};
            Rgb petal = Rgb::Hex(petals[rng.Next() % 5]);
            Rgb leaf = ground.Mix(Rgb::Hex("#2f6f2a"), 0.6);
            return [=](cairo_t* c) {
                props::GrassTuft(c, x, y, w, h * 0.8, leaf, seed);
                // The flowers get their own seed, one above the seed of the grass they stand in.
                props::Flowers(c, x, y - h * 0.25, w * 0.85, h * 0.7, petal, seed + 1);
            };
        }
        Rgb stone = Rgb::Hex("#a7a39a").Mix(ground, 0.25);
        return [=](cairo_t* c) { props::Rock(c, x, y, w * 1.1, h, stone, seed); };
    }
    if (theme == "autumn") {
        if (roll < 0.7) {
            Rgb leaf = Rgb::Hex("#c9702a").Mix(ground, 0.3);
            return [=](cairo_t* c) { props::LeafPile(c, x, y, w * 1.1, h, leaf, seed); };
        }
        Rgb stone = Rgb::Hex("#a7a39a").Mix(ground, 0.25);
        return [=](cairo_t* c) { props::Rock(c, x, y, w * 1.1, h, stone, seed); };
    }
    if (theme == "snow") {
        // Snowdrifts, white with a blue shade, the colour of the ground they rise from.
        Rgb snow = Rgb::Hex("#e8eef5").Mix(ground, 0.4);
        return [=](cairo_t* c) { props::Rock(c, x, y, w * 1.15, h, snow, seed); };
    }
    if (theme == "beach") {
        if (roll < 0.5) {
            // The arguments are the other way round from the lawn grass above: here the prop's own
            // colour leads and takes 10 to 40 percent of the ground.
            Rgb leaf = Rgb::Hex("#a9b35e").Mix(ground, rng.Range(0.1, 0.4));
            return [=](cairo_t* c) { props::GrassTuft(c, x, y, w, h, leaf, seed); };
        }
        if (roll < 0.8) {
            Rgb stone = Rgb::Hex("#b3a792").Mix(ground, 0.3);
            return [=](cairo_t* c) { props::Rock(c, x, y, w * 1.1, h, stone, seed); };
        }
        Rgb card = Rgb::Hex("#d9b98a");
        return [=](cairo_t* c) { props::CardboardBox(c, x, y, w, h * 0.78, card); };
    }
    if (theme == "street") {
        if (roll < 0.35) {
            static const char* plastics[] = {"#2c2d33", "#3b4a3a", "#4a4f5a"};
            Rgb plastic = Rgb::Hex(plastics[rng.Next() % 3]);
            // TrashBags takes a scale in place of a width and height, so only h sets its size: h =
            // 300 gives a scale of 2.
            double s = h / 150;
            return [=](cairo_t* c) { props::TrashBags(c, x, y, s, plastic, seed); };
        }
        if (roll < 0.65) {
            Rgb card = Rgb::Hex("#c99a62").Mix(Rgb::Hex("#e0c49a"), rng.Unit());
            return [=](cairo_t* c) { props::CardboardBox(c, x, y, w, h * 0.78, card); };
        }
        static const char* petals[] = {"#e25d6a", "#f2b642", "#9b6fd1", "#f08a4b"};
        Rgb petal = Rgb::Hex(petals[rng.Next() % 4]);
        // A mix of exactly 1 or 0 picks one of the two colours outright and never a blend.
        Rgb wood = Rgb::Hex("#8a5a3a").Mix(Rgb::Hex("#5a6f7a"), rng.Chance(0.4) ? 1 : 0);
        return [=](cairo_t* c) {
            props::Planter(c, x, y, w * 1.2, h * 0.7, wood, petal, Rgb::Hex("#5f9e45"), seed);
        };
    }
    // Rooms.
    if (roll < 0.3 && theme != "kitchen") {
        static const char* fabrics[] = {"#c95f5f", "#5f86c9", "#6fae7a",
                                        "#d9a441", "#8f6fc2", "#e8dcc8"};
        // Two separate draws, so both cushions may come out in the same fabric.
        Rgb a = Rgb::Hex(fabrics[rng.Next() % 6]), b = Rgb::Hex(fabrics[rng.Next() % 6]);
        double s = h / 124;
        return [=](cairo_t* c) { props::Cushions(c, x, y, s, a, b, seed); };
    }
    if (roll < 0.6 && theme != "kitchen") {
        double s = h / 150;
        return [=](cairo_t* c) { props::BookStack(c, x, y, s, seed); };
    }
    if (roll < 0.8) {
        Rgb wicker = Rgb::Hex("#c99a5a");
        double s = h / 150;
        return [=](cairo_t* c) { props::Basket(c, x, y, s, wicker); };
    }
    Rgb card = Rgb::Hex("#c99a62").Mix(Rgb::Hex("#e0c49a"), rng.Unit());
    return [=](cairo_t* c) { props::CardboardBox(c, x, y, w, h * 0.78, card); };
}

// The group gives the prop a transparent layer of its own. ATOP paints only where that layer
// already has colour, so the tint follows the prop's outline; without the group it would also
// darken the map behind. Popping the group restores the former operator, so the final paint blends
// normally.
DrawFn Tinted(DrawFn inner, double, double, double, double) {
    return [inner](cairo_t* c) {
        cairo_push_group(c);
        inner(c);
        // The whole of what the prop drew takes the tint, leaves past its box too.
        cairo_set_operator(c, CAIRO_OPERATOR_ATOP);
        PaintNight(c);
        cairo_pop_group_to_source(c);
        cairo_paint(c);
    };
}

} // namespace contentgen
