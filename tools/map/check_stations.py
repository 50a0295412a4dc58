#!/usr/bin/env python3
"""Lists the weather stations whose crosshair on the site map falls on no land.

Reads the stations of resources/master/tables/地点.csv (Ido/Keido as
degrees.minutes), places them with the map's projection (Naha at pixel
(38, 895), Wakkanai at (595, 37), as in tools/map/gen_japan_map.py) and looks
each pixel up in the outlines of resources/map/japan.svg (even-odd rule).
A station within NEAR pixels of a coastline counts as on land.

Run: python3 tools/map/check_stations.py [path/to/japan.svg]
Exit status 1 when a station is off land.
"""
import csv
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_japan_map import project  # noqa: E402

NEAR = 1.0


def decimal(dm):
    whole = math.floor(dm)
    return whole + (dm - whole) * 100 / 60


def rings(svg_text):
    d = re.search(r'<path[^>]* d="([^"]*)"', svg_text).group(1)
    for part in re.findall(r"M([^Z]*)Z", d):
        yield [tuple(map(float, xy.split(","))) for xy in part.split()]


def on_land(x, y, outlines):
    inside = False
    nearest = math.inf
    for ring in outlines:
        n = len(ring)
        for k in range(n):
            x1, y1 = ring[k]
            x2, y2 = ring[(k + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
            dx, dy = x2 - x1, y2 - y1
            t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
            nearest = min(nearest, math.hypot(x1 + t * dx - x, y1 + t * dy - y))
    return inside or nearest <= NEAR, nearest


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    svg = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "map", "japan.svg")
    with open(svg, encoding="utf-8") as f:
        outlines = list(rings(f.read()))
    table = os.path.join(root, "resources", "master", "tables", "地点.csv")
    off = 0
    with open(table, encoding="utf-8") as f:
        for row in csv.DictReader(f):
            x, y = project(decimal(float(row["Keido"])), decimal(float(row["Ido"])))
            land, dist = on_land(x, y, outlines)
            if not land:
                off += 1
                print(f'{row["AreaPointID"]:>6} {row["Name"]}: pixel ({x:.1f}, {y:.1f}), '
                      f'nearest coast {dist:.1f} px')
    print(f"{off} station(s) off land", file=sys.stderr)
    return 1 if off else 0


if __name__ == "__main__":
    sys.exit(main())
