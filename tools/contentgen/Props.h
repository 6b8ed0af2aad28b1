/*
 * Declares the drawing calls from which scenes are put together, with the cairo context to paint
 * on as first argument. Pixels count downwards, so a prop rises from its base towards smaller y.
 * LeafPile and Pine start a fresh Rng from their seed inside the call, so equal arguments give the
 * same picture and no state passes between calls.
 */
#pragma once

#include "Scene.h"

namespace contentgen {

// Props painted at a base point (x, y) = bottom centre, in pixels. `s` scales the prop.
namespace props {

// Placed by its centre, not by a bottom edge: LeafPile, Snowman and Pine pass their own base
// point, so the shadow spreads to both sides of the ground line, and they draw it first so that
// the prop covers it.
void SoftShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
void Bush(cairo_t* cr, double x, double y, double w, double h, const Rgb& leaf, uint64_t seed);
void Flowers(cairo_t* cr, double x, double y, double w, double h, const Rgb& petal, uint64_t seed);
void Tree(cairo_t* cr, double x, double y, double s, const Rgb& leaf, uint64_t seed);
void PalmTree(cairo_t* cr, double x, double y, double s, uint64_t seed);
void Pot(cairo_t* cr, double x, double y, double s, const Rgb& pot, const Rgb& leaf, uint64_t seed);
void Rock(cairo_t* cr, double x, double y, double w, double h, const Rgb& stone, uint64_t seed);
void Bench(cairo_t* cr, double x, double y, double s, const Rgb& wood);
void Fence(cairo_t* cr, double x0, double x1, double y, double h, const Rgb& wood);
void Umbrella(cairo_t* cr, double x, double y, double s, const Rgb& a, const Rgb& b);
void Towel(cairo_t* cr, double x, double y, double s, const Rgb& a, const Rgb& b);
void SandCastle(cairo_t* cr, double x, double y, double s, const Rgb& sand);
void Ball(cairo_t* cr, double x, double y, double r, const Rgb& a, const Rgb& b);
void Bucket(cairo_t* cr, double x, double y, double s, const Rgb& color);
void LampPost(cairo_t* cr, double x, double y, double s, bool lit);
void Bin(cairo_t* cr, double x, double y, double s, const Rgb& color);
void Crate(cairo_t* cr, double x, double y, double w, double h, const Rgb& wood);
void Car(cairo_t* cr, double x, double y, double s, const Rgb& body);
void Pond(cairo_t* cr, double x, double y, double rx, double ry, uint64_t seed);
void House(cairo_t* cr, double x, double y, double w, double h, const Rgb& wall, const Rgb& roof,
           bool night, uint64_t seed, std::vector<Spot>* windows);
void Books(cairo_t* cr, double x0, double x1, double y, double maxH, uint64_t seed, bool night);
void Jar(cairo_t* cr, double x, double y, double s, const Rgb& content);
void Sofa(cairo_t* cr, double x, double y, double w, double h, const Rgb& fabric);
void Table(cairo_t* cr, double x, double y, double w, double h, const Rgb& wood);
void Window(cairo_t* cr, double x, double y, double w, double h, const Rgb& frame,
            const Rgb& curtain, bool night);
void Frame(cairo_t* cr, double x, double y, double w, double h, const Rgb& frame, uint64_t seed);
void Lamp(cairo_t* cr, double x, double y, double s, const Rgb& shade);
void Basket(cairo_t* cr, double x, double y, double s, const Rgb& wicker);
void Rug(cairo_t* cr, double cx, double cy, double w, double h, const Rgb& a, const Rgb& b);
void Cloud(cairo_t* cr, double cx, double cy, double s, double alpha, uint64_t seed);
void GrassTuft(cairo_t* cr, double x, double y, double w, double h, const Rgb& leaf, uint64_t seed);
void TrashBags(cairo_t* cr, double x, double y, double s, const Rgb& plastic, uint64_t seed);
void CardboardBox(cairo_t* cr, double x, double y, double w, double h, const Rgb& card);
void Planter(cairo_t* cr, double x, double y, double w, double h, const Rgb& wood, const Rgb& petal,
             const Rgb& leaf, uint64_t seed);
void Hydrant(cairo_t* cr, double x, double y, double s, const Rgb& paint);
void Cushions(cairo_t* cr, double x, double y, double s, const Rgb& a, const Rgb& b, uint64_t seed);
void BookStack(cairo_t* cr, double x, double y, double s, uint64_t seed);
void Armchair(cairo_t* cr, double x, double y, double s, const Rgb& fabric);
// The number of loose leaves follows the area, int(w * h / 500): a 200 by 100 pile gets 40, one
// under 500 square pixels only its mound.
void LeafPile(cairo_t* cr, double x, double y, double w, double h, const Rgb& leaf, uint64_t seed);
// At s = 1 the body is 257 pixels high and the arms reach 95 pixels to each side, outlines not
// counted.
void Snowman(cairo_t* cr, double x, double y, double s, const Rgb& scarf);
// At s = 1 the tree is 300 pixels wide and 450 high. The seed moves only the lower edge of the
// snow, so the outline is the same for every seed.
void Pine(cairo_t* cr, double x, double y, double s, const Rgb& needles, uint64_t seed);

} // namespace props
} // namespace contentgen
