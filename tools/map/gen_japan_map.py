#!/usr/bin/env python3
"""Draws the site map of the design-conditions page: resources/map/japan.svg.

The picture is 814 x 930 pixels in the projection of the page's map
arithmetic (pages/design/AreaMapProjection.h): longitude and latitude map
linearly so that Naha (26°12'N 127°41'E) lies at pixel (38, 895) and
Wakkanai (45°25'N 141°41'E) at pixel (595, 37).

The Sakishima islands (Miyako, Ishigaki, Iriomote, Yonaguni) lie west of
and below the picture in this projection: the outlines reach into a margin
of 200 pixels west and 100 pixels south of the picture's frame (AREA), which
the page renders with the picture (pages/design/JapanMapView.cpp, MapArea);
the SVG's own frame stays 814 x 930.

Coastlines: GSHHG (Global Self-consistent Hierarchical High-resolution
Geography, LGPL), intermediate resolution (the low one lacks small islands
such as Minami-Daito and Chichijima), as installed by the Debian package
gmt-gshhg-low and read through GMT (Debian package gmt): `gmt grdlandmask`
turns the coastlines into a land/sea grid of 0.02 degrees, which this script
traces into closed outlines (marching squares on the grid padded with sea),
projects, simplifies to a tenth of a pixel and writes as SVG paths.

Run: python3 tools/map/gen_japan_map.py  (rewrites resources/map/japan.svg)
Needs: KEL_MAP_TOOLS=1 bash scripts/install-deps.sh (GMT and gmt-gshhg-low)
Check: python3 tools/map/check_stations.py  (lists stations off land)
"""
import os
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 814, 930
SOUTH = (127 + 41 / 60, 26 + 12 / 60)   # Naha: lon, lat
NORTH = (141 + 41 / 60, 45 + 25 / 60)   # Wakkanai
SOUTH_PX = (38, 895)
NORTH_PX = (595, 37)
STEP = 0.02                              # grid step in degrees
REGION = (122.0, 149.0, 23.0, 48.0)      # west, east, south, north (beyond the drawn area)
RESOLUTION = "i"                         # GSHHG resolution: c, l, i, h, f
# The drawn area in pixels (left, top, right, bottom): the picture and a
# margin west and south of it, where the Sakishima islands (Miyako,
# Ishigaki, Iriomote, Yonaguni) lie in this projection.
AREA = (-200, 0, WIDTH, HEIGHT + 100)
SEA = "#6394ef"                          # RGB(99, 148, 239), the page's background of the map
LAND = "#f4f1e4"
SHORE = "#5a5a50"


def project(lon, lat):
    x = (lon - SOUTH[0]) / (NORTH[0] - SOUTH[0]) * (NORTH_PX[0] - SOUTH_PX[0]) + SOUTH_PX[0]
    y = SOUTH_PX[1] - (lat - SOUTH[1]) / (NORTH[1] - SOUTH[1]) * (SOUTH_PX[1] - NORTH_PX[1])
    return x, y


def land_grid():
    w, e, s, n = REGION
    with tempfile.TemporaryDirectory() as tmp:
        grd = os.path.join(tmp, "mask.nc")
        subprocess.run(["gmt", "grdlandmask", f"-R{w}/{e}/{s}/{n}", f"-I{STEP}", f"-D{RESOLUTION}", "-N0/1", "-G" + grd],
                       check=True, cwd=tmp)
        out = subprocess.run(["gmt", "grd2xyz", grd], check=True, capture_output=True, text=True, cwd=tmp).stdout
    cols = round((e - w) / STEP) + 1
    rows = round((n - s) / STEP) + 1
    grid = [[0] * (cols + 2) for _ in range(rows + 2)]  # padded with sea
    for line in out.splitlines():
        lon, lat, v = line.split()
        i = round((float(lat) - s) / STEP) + 1
        j = round((float(lon) - w) / STEP) + 1
        grid[i][j] = 1 if float(v) > 0.5 else 0
    return grid, rows + 2, cols + 2


def trace(grid, rows, cols):
    """Closed outlines of the land cells, as lists of (lon, lat)."""
    w, _, s, _ = REGION
    # Edges between a land cell and a sea cell, oriented with land on the left,
    # on the dual lattice of cell corners (i, j) = cell centre + (-0.5, -0.5).
    nxt = {}

    def add(a, b):
        nxt.setdefault(a, []).append(b)

    for i in range(rows):
        gi = grid[i]
        for j in range(cols):
            if not gi[j]:
                continue
            if i + 1 >= rows or not grid[i + 1][j]:
                add((i + 1, j + 1), (i + 1, j))      # top edge, westward
            if i == 0 or not grid[i - 1][j]:
                add((i, j), (i, j + 1))              # bottom edge, eastward
            if j + 1 >= cols or not gi[j + 1]:
                add((i, j + 1), (i + 1, j + 1))      # east edge, northward
            if j == 0 or not gi[j - 1]:
                add((i + 1, j), (i, j))              # west edge, southward
    rings = []
    def take(corner):
        targets = nxt[corner]
        target = targets.pop()
        if not targets:
            del nxt[corner]
        return target

    while nxt:
        start = next(iter(nxt))
        cur = take(start)
        ring = [start]
        while cur != start:
            ring.append(cur)
            cur = take(cur)
        # corner (i, j) lies half a step below and left of the centre of cell (i, j)
        rings.append([(w + (j - 1.5) * STEP, s + (i - 1.5) * STEP) for i, j in ring])
    return rings


def simplify(points, tol):
    """Douglas-Peucker on a closed ring (first point kept)."""
    if len(points) < 4:
        return points
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        a, b = stack.pop()
        ax, ay = points[a]
        bx, by = points[b]
        dx, dy = bx - ax, by - ay
        norm = (dx * dx + dy * dy) ** 0.5
        best, idx = -1.0, -1
        for k in range(a + 1, b):
            px, py = points[k]
            d = abs(dy * (px - ax) - dx * (py - ay)) / norm if norm else ((px - ax) ** 2 + (py - ay) ** 2) ** 0.5
            if d > best:
                best, idx = d, k
        if idx >= 0 and best > tol:
            keep[idx] = True
            stack.append((a, idx))
            stack.append((idx, b))
    return [p for p, k in zip(points, keep) if k]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "resources", "map", "japan.svg")
    grid, rows, cols = land_grid()
    paths = []
    for ring in trace(grid, rows, cols):
        pts = [project(lon, lat) for lon, lat in ring]
        pts.append(pts[0])
        pts = simplify(pts, 0.1)
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        if (max(xs) < AREA[0] - 2 or min(xs) > AREA[2] + 2 or max(ys) < AREA[1] - 2 or min(ys) > AREA[3] + 2
                or len(pts) < 4):
            continue
        d = "M" + " ".join(f"{x:.1f},{y:.1f}" for x, y in pts[:-1]) + "Z"
        paths.append(d)
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write("<!-- Map of Japan for the design-conditions page, drawn by tools/map/gen_japan_map.py\n"
                "     from GSHHG intermediate-resolution coastlines (LGPL). Naha at (38, 895), Wakkanai at (595, 37).\n"
                f"     Outlines reach beyond the frame to x = {AREA[0]} and y = {AREA[3]} (the Sakishima islands). -->\n")
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
                f'viewBox="0 0 {WIDTH} {HEIGHT}">\n')
        f.write(f'<rect width="{WIDTH}" height="{HEIGHT}" fill="{SEA}"/>\n')
        f.write(f'<path fill="{LAND}" stroke="{SHORE}" stroke-width="0.8" stroke-linejoin="round" '
                f'fill-rule="evenodd" d="')
        f.write("\n".join(paths))
        f.write('"/>\n</svg>\n')
    print(f"{len(paths)} outlines -> {os.path.normpath(target)}", file=sys.stderr)


if __name__ == "__main__":
    main()
