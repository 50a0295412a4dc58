#pragma once
// The shape diagram that the eaves list prints beside each eaves: the
// window (窓) in its outer wall (外壁) seen from outside, with the eaves
// (ひさし) above it and the left and right side walls as the shape has
// them, their projections drawn obliquely towards the viewer, and the
// symbols of the dimensions the shape uses at the lengths they measure:
// c1 and c2 from the side walls to the window, bo the window's width, Lo its
// height, h2 from the foot of the wall to the window's lower edge, H from
// the foot of the wall to the eaves, wo the eaves' projection, vo1 and vo2
// the side walls' projections.
//
// Shapes are the codes of code list 1004: 1 eaves with both side walls,
// 2 with the left one, 3 with the right one, 4 eaves only, 5 both side walls
// only, 6 the left one, 7 the right one.

#include <QImage>
#include <QSize>

#include <cstdint>

class QPainter;

class EavesDiagram
{
public:
    // Proportions of every diagram.
    static constexpr int Width = 270;
    static constexpr int Height = 228;

    // The diagram of a shape at Scale times its proportions, on white; a
    // null image for a code that is no shape.
    static QImage Draw(std::int32_t Shape, int Scale = 2);
    // Paints the diagram of a shape with its top-left corner at the
    // painter's origin, one unit of the proportions to a unit of the painter.
    static void Paint(QPainter& Painter, std::int32_t Shape);
};
