#!/usr/bin/env python3
"""Generates the row sources of the master data (resources/master/tables/*.csv).

Python 3 standard library only. Run by hand from any folder:

    python3 tools/refdata/gen_master.py

Every run writes the same files byte for byte. The quoted facts live in the
constants and input files of this folder (each named with its source key of
resources/master/SOURCES.md); everything else is computed here by the methods
described in SOURCES.md.
"""

import cmath
import csv
import io
import math
import os
from decimal import Decimal, ROUND_HALF_UP

import glazing

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "resources", "master", "tables")

TOKYO = 13000

# ---------------------------------------------------------------- helpers


def dec(x, n):
    """x rounded half away from zero to n decimals, as plain decimal text.

    The rounding works on the 15-significant-digit decimal form of x, as the
    program rounds (RoundOff): 32.85, computed as 32.849999999999994, gives
    32.9, the value the design page shows for the same computation."""
    q = Decimal(1).scaleb(-n)
    d = Decimal("%.15g" % float(x)).quantize(q, rounding=ROUND_HALF_UP)
    if d == 0:
        d = abs(d)
    return format(d, "f")


def num(x):
    """Shortest decimal text of a number (at most 15 significant digits)."""
    s = "%.15g" % x
    if "e" in s or "E" in s:
        s = format(Decimal(s), "f")
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    if s == "-0":
        s = "0"
    return s


def write_table(name, header, rows):
    """One table as UTF-8 CSV, LF line ends, RFC 4180 quoting.

    None is written as an empty unquoted value (Null); "" as a quoted empty
    text; every other value is written as given (texts are quoted only when
    they contain a comma, a quote or a line break)."""
    buf = io.StringIO()
    buf.write(",".join(header) + "\n")
    for row in rows:
        assert len(row) == len(header), (name, row)
        cells = []
        for v in row:
            if v is None:
                cells.append("")
            elif isinstance(v, str):
                if v == "" or any(c in v for c in ',"\n\r'):
                    cells.append('"' + v.replace('"', '""') + '"')
                else:
                    cells.append(v)
            elif isinstance(v, bool):
                cells.append("1" if v else "0")
            elif isinstance(v, int):
                cells.append(str(v))
            else:
                cells.append(num(v))
        buf.write(",".join(cells) + "\n")
    with open(os.path.join(OUT, name + ".csv"), "w", encoding="utf-8", newline="") as f:
        f.write(buf.getvalue())


def read_csv(name):
    with open(os.path.join(HERE, name), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def deg_to_dmm(x):
    """Decimal degrees to degrees.minutes (D.MM) with whole minutes."""
    d = int(x)
    m = int(Decimal(repr((x - d) * 60)).quantize(Decimal(1), rounding=ROUND_HALF_UP))
    if m == 60:
        d, m = d + 1, 0
    return "%d.%02d" % (d, m)


# ------------------------------------------------------------ moist air
P_ATM = 101.325  # kPa


def pws(t):
    """Saturation pressure of water vapour [kPa], Hyland-Wexler (ASHRAE
    Fundamentals): over water above 0 degC, over ice at and below 0 degC."""
    T = t + 273.15
    if t > 0:
        ln = (-5.8002206e3 / T + 1.3914993 - 4.8640239e-2 * T + 4.1764768e-5 * T * T
              - 1.4452093e-8 * T ** 3 + 6.5459673 * math.log(T))
    else:
        ln = (-5.6745359e3 / T + 6.3925247 - 9.677843e-3 * T + 6.2215701e-7 * T * T
              + 2.0747825e-9 * T ** 3 - 9.484024e-13 * T ** 4 + 4.1635019 * math.log(T))
    return math.exp(ln) / 1000.0


def humidity_ratio(t, rh):
    p = pws(t) * rh / 100.0
    return 0.622 * p / (P_ATM - p)


def enthalpy(t, x):
    """kJ/kg(DA)."""
    return 1.006 * t + (2501.0 + 1.805 * t) * x


# ---------------------------------------------------------- climate facts
# Design outdoor conditions of summer (S-DC-1, 建築設備設計基準 令和3年版 as
# quoted): dry bulb [degC], relative humidity [%], enthalpy [kJ/kg(DA)].
# These seven cities are the only ones with public design values, so they are
# the cities of the design-temperature, hourly and ETD families.
DESIGN_SUMMER_R3 = {
    1000: (30.7, 59.2, 73.2),   # 札幌
    4000: (32.9, 59.0, 81.2),   # 仙台
    13000: (34.8, 58.0, 87.8),  # 東京
    23000: (35.4, 50.6, 83.0),  # 名古屋
    27000: (34.9, 53.1, 83.5),  # 大阪
    40000: (35.1, 57.3, 88.3),  # 福岡
    47000: (32.9, 70.9, 89.1),  # 那覇
}

# The JMA normals 1991-2020 of every station (S-NRM-1, jma_normals_1991_2020.csv)
# are read by read_normals(); the design-temperature set, its hourly values and
# the ETD cities' air temperatures rest on them.
NORMALS_FILE = "jma_normals_1991_2020.csv"

# The normals the master data was first built with, from secondary sources
# (SOURCES.md). They stay the inputs of the rows that do not change with the
# station normals: the seven city rows of the second statistic set and the
# design ground temperatures.
#
# Monthly normal mean temperatures, months 1-12 [degC], JMA normals 1991-2020,
# with the source key of each series (SOURCES.md). Every city listed here gets
# design ground temperatures.
NORMAL_MEANS = {
    1000: ("S-N-1", [-3.2, -2.7, 1.1, 7.3, 13.0, 17.0, 21.1, 22.3, 18.6, 12.1, 5.2, -0.9]),     # 札幌
    # 仙台: January to September the means of S-N-10, October the mean of its
    # daily maximum and minimum (the way S-N-10 forms its means), November and
    # December the mean of S-N-11's whole-degree maximum and minimum.
    4000: ("S-N-10, S-N-11", [2.2, 2.7, 5.7, 10.9, 16.0, 19.6, 23.4, 24.9, 21.5, 15.9, 9.5, 4.5]),
    13000: ("S-N-1", [5.4, 6.1, 9.4, 14.3, 18.8, 21.9, 25.7, 26.9, 23.3, 18.0, 12.5, 7.7]),     # 東京
    14000: ("S-N-5", [6.1, 6.7, 9.7, 14.6, 18.9, 22.1, 25.8, 27.2, 23.9, 18.6, 13.4, 8.6]),     # 横浜
    17000: ("S-N-5", [4.0, 4.1, 7.1, 12.4, 17.4, 21.4, 25.6, 27.3, 23.2, 17.6, 11.9, 6.9]),     # 金沢
    20002: ("S-N-4", [-0.4, 0.4, 4.4, 10.6, 16.0, 19.9, 23.8, 24.7, 20.3, 13.6, 7.5, 2.1]),     # 松本
    21001: ("S-N-5", [-1.4, -0.8, 3.0, 9.4, 14.8, 19.1, 23.0, 24.2, 19.8, 12.9, 6.6, 1.3]),     # 高山
    23000: ("S-N-5", [4.8, 5.5, 9.2, 14.6, 19.4, 23.0, 26.9, 28.2, 24.5, 18.6, 12.6, 7.2]),     # 名古屋
    26000: ("S-N-5", [4.8, 5.4, 9.0, 14.9, 19.9, 23.6, 27.3, 28.5, 24.4, 18.4, 12.5, 7.2]),     # 京都
    27000: ("S-N-3", [6.2, 6.6, 9.9, 15.2, 20.1, 23.6, 27.7, 29.0, 25.2, 19.5, 13.8, 8.7]),     # 大阪
    29000: ("S-N-5", [4.0, 4.6, 7.9, 13.6, 18.6, 22.3, 26.1, 27.0, 22.9, 16.9, 11.0, 6.2]),     # 奈良
    34000: ("S-N-5", [5.4, 6.2, 9.4, 14.8, 19.5, 23.2, 27.1, 28.5, 24.7, 18.8, 12.9, 7.6]),     # 広島
    37000: ("S-N-4", [5.9, 6.3, 9.4, 14.7, 19.8, 23.3, 27.5, 28.6, 24.7, 19.0, 13.2, 8.1]),     # 高松
    40000: ("S-N-6", [6.9, 7.8, 10.8, 15.4, 19.9, 23.3, 27.4, 28.4, 24.7, 19.6, 14.2, 9.1]),    # 福岡
    47000: ("S-N-1", [17.3, 17.5, 19.1, 21.5, 24.2, 27.2, 29.1, 29.0, 27.9, 25.5, 22.5, 19.0]),  # 那覇
}

# Monthly normals of the daily maximum and of the daily minimum [degC] for
# January, August and October (JMA 1991-2020), for the design cities, as the
# second statistic set keeps them.
NORMAL_MAX_MIN = {
    1000: ("S-N-1", (-0.6, 26.4, 16.4), (-6.0, 19.1, 7.5)),
    4000: ("S-N-10", (5.6, 28.2, 19.8), (-1.3, 21.6, 11.9)),
    13000: ("S-N-1", (9.8, 31.3, 21.9), (1.2, 23.5, 14.8)),
    23000: ("S-N-11", (9.0, 33.0, 23.0), (1.0, 24.0, 14.0)),
    27000: ("S-N-11", (10.0, 33.0, 23.0), (3.0, 25.0, 16.0)),
    40000: ("S-N-11", (10.0, 32.0, 23.0), (4.0, 25.0, 15.0)),
    47000: ("S-N-1", (19.8, 31.8, 28.1), (14.6, 26.6, 23.1)),
}

# Monthly mean relative humidity [%], months 1, 8, 10 (S-N-9, ten-year means of
# JMA data for Tokyo; no 1991-2020 humidity normal of any city was found). A
# design city without its own values takes those of the nearest city that has
# them (SOURCES.md).
MONTHLY_RH = {
    13000: ("S-N-9", {1: 45.7, 8: 71.6, 10: 66.4}),
}

# JMA normals 1981-2010, monthly means (S-N-7).
NORMALS_1981_MEAN = {
    1000: [-3.6, -3.1, 0.6, 7.1, 12.4, 16.7, 20.5, 22.3, 18.1, 11.8, 4.9, -0.9],
    13000: [6.1, 6.5, 9.4, 14.6, 18.9, 22.1, 25.8, 27.4, 23.8, 18.5, 13.3, 8.7],
}

# JMA's regional forecast districts (地方予報区, S-REG) by prefecture code: a
# location is served preferably by a city of its own district.
FORECAST_DISTRICT = {}
for _codes, _name in (((1,), "北海道"), (range(2, 8), "東北"), ((8, 9, 10, 11, 12, 13, 14, 19, 20), "関東甲信"),
                      ((15, 16, 17, 18), "北陸"), ((21, 22, 23, 24), "東海"), (range(25, 31), "近畿"),
                      ((31, 32, 33, 34), "中国"), ((36, 37, 38, 39), "四国"), ((35, 40, 41, 42, 43, 44), "九州北部"),
                      ((45, 46), "九州南部・奄美"), ((47,), "沖縄")):
    for _c in _codes:
        FORECAST_DISTRICT[_c] = _name

# --------------------------------------------------- daily variation patterns
# 無次元化日変動率: r(h) = 0 at the hour of the minimum and 1 at the hour of
# the maximum, two half cosines in between (the usual two-part cosine model of
# the diurnal temperature cycle). Kind 1 summer, kind 2 winter; four patterns
# each by the hours of minimum and maximum.
PATTERNS = {
    1: [(5, 14), (5, 15), (6, 14), (6, 15)],
    2: [(6, 14), (7, 14), (6, 15), (7, 15)],
}


def pattern_values(hmin, hmax):
    vals = []
    for h in range(1, 25):
        # time since the minimum, on a 24-hour circle
        rise = (hmax - hmin) % 24
        t = (h - hmin) % 24
        if t <= rise:
            r = 0.5 - 0.5 * math.cos(math.pi * t / rise)
        else:
            fall = 24 - rise
            r = 0.5 + 0.5 * math.cos(math.pi * (t - rise) / fall)
        vals.append(float(dec(r, 3)))
    return vals


# ----------------------------------------------------------- sun position
# NOAA solar calculator equations (Meeus, Astronomical Algorithms), with the
# NOAA refraction correction. Returns (altitude, azimuth from south, west +).


def julian_day(y, mo, d, hour_utc):
    if mo <= 2:
        y -= 1
        mo += 12
    a = y // 100
    b = 2 - a + a // 4
    return (math.floor(365.25 * (y + 4716)) + math.floor(30.6001 * (mo + 1)) + d + b - 1524.5
            + hour_utc / 24.0)


def sun_position(y, mo, d, hour_local, tz, lat, lon):
    jd = julian_day(y, mo, d, hour_local - tz)
    t = (jd - 2451545.0) / 36525.0
    l0 = (280.46646 + t * (36000.76983 + t * 0.0003032)) % 360
    m = 357.52911 + t * (35999.05029 - 0.0001537 * t)
    e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t)
    mr = math.radians(m)
    c = (math.sin(mr) * (1.914602 - t * (0.004817 + 0.000014 * t))
         + math.sin(2 * mr) * (0.019993 - 0.000101 * t) + math.sin(3 * mr) * 0.000289)
    true_long = l0 + c
    omega = 125.04 - 1934.136 * t
    app_long = true_long - 0.00569 - 0.00478 * math.sin(math.radians(omega))
    eps0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60
    eps = eps0 + 0.00256 * math.cos(math.radians(omega))
    decl = math.degrees(math.asin(math.sin(math.radians(eps)) * math.sin(math.radians(app_long))))
    yv = math.tan(math.radians(eps / 2)) ** 2
    l0r = math.radians(l0)
    eqt = 4 * math.degrees(yv * math.sin(2 * l0r) - 2 * e * math.sin(mr)
                           + 4 * e * yv * math.sin(mr) * math.cos(2 * l0r)
                           - 0.5 * yv * yv * math.sin(4 * l0r) - 1.25 * e * e * math.sin(2 * mr))
    tst = (hour_local * 60 + eqt + 4 * lon - 60 * tz) % 1440
    ha = tst / 4 - 180 if tst / 4 >= 0 else tst / 4 + 180
    latr, dr, har = math.radians(lat), math.radians(decl), math.radians(ha)
    cz = math.sin(latr) * math.sin(dr) + math.cos(latr) * math.cos(dr) * math.cos(har)
    cz = max(-1.0, min(1.0, cz))
    zen = math.degrees(math.acos(cz))
    elev = 90 - zen
    if elev > 85:
        refr = 0.0
    else:
        te = math.tan(math.radians(elev))
        if elev > 5:
            refr = 58.1 / te - 0.07 / te ** 3 + 0.000086 / te ** 5
        elif elev > -0.575:
            refr = 1735 + elev * (-518.2 + elev * (103.4 + elev * (-12.79 + elev * 0.711)))
        else:
            refr = -20.774 / te
        refr /= 3600.0
    alt = elev + refr
    # azimuth from south, positive toward west
    az_s = math.degrees(math.atan2(math.sin(har),
                                   math.cos(har) * math.sin(latr) - math.tan(dr) * math.cos(latr)))
    return alt, az_s, decl


# Design days: summer 23 July, autumn 24 October; hours are Japan standard
# time (UTC+9) at the full hour.
DESIGN_DAYS = {1: (7, 23), 2: (10, 24)}
DESIGN_YEAR = 2023
JST = 9.0

# ------------------------------------------------------- clear-sky radiation
I0 = 1367.0          # solar constant [W/m2]
GROUND_ALBEDO = 0.0  # ground reflection left out (calibrated model, see SOURCES.md)


def fg1(y):
    return y * (2.63899 + y * (1.00185 + y * (-19.9934 + y * (53.6021 + y * (
        -79.2915 + y * (70.6736 + y * (-35.3006 + 7.55907 * y)))))))


def fg2(z):
    return z * (3.9486 + z * (0 + z * (-25.814 + z * (49.0163 + z * (-30.6415 + z * (0 + 4.3798 * z))))))


def irradiance(alt, p):
    """(direct normal, sky diffuse on the horizontal) by Bouguer and Berlage."""
    if alt <= 0:
        return 0.0, 0.0
    sh = math.sin(math.radians(alt))
    m = 1.0 / sh
    idn = I0 * p ** m
    ish = 0.5 * I0 * sh * (1 - p ** m) / (1 - 1.4 * math.log(p))
    return idn, ish


def surface_irradiance(alt, az, direction, p):
    """Direct, sky and ground-reflected irradiance on a surface of a direction
    code (1 shade: vertical without direct sun, 2 horizontal, 3-10 N..NW)."""
    idn, ish = irradiance(alt, p)
    if alt <= 0:
        return 0.0, 0.0, 0.0, 0.0
    sh = math.sin(math.radians(alt))
    ch = math.cos(math.radians(alt))
    if direction == 2:
        return idn * sh, ish, 0.0, sh
    ground = GROUND_ALBEDO * (idn * sh + ish) / 2.0
    sky = ish / 2.0
    if direction == 1:
        return 0.0, sky, ground, 0.0
    wall_az = 45.0 * (direction - 7)
    cos_i = ch * math.cos(math.radians(az - wall_az))
    if cos_i <= 0:
        return 0.0, sky, ground, 0.0
    return idn * cos_i, sky, ground, cos_i


def glass_gain(alt, az, direction, p, glass_type):
    direct, sky, ground, cos_i = surface_irradiance(alt, az, direction, p)
    if glass_type == 1:
        return direct * (fg1(cos_i) if cos_i > 0 else 0.0) + (sky + ground) * 0.8112
    return direct * (fg2(cos_i) if cos_i > 0 else 0.0) + (sky + ground) * 0.8641


def calibrate_transmittance(lat, lon, target):
    """Atmospheric transmittance P that gives the published standard gain of
    a south window in Tokyo at 12 h on the summer design day."""
    mo, d = DESIGN_DAYS[1]
    alt, az, _ = sun_position(DESIGN_YEAR, mo, d, 12.0, JST, lat, lon)
    lo, hi = 0.3, 0.95
    f = lambda p: glass_gain(alt, az, 7, p, 1) - target
    flo, fhi = f(lo), f(hi)
    assert flo * fhi < 0, "no transmittance reproduces the check value"
    for _ in range(100):
        mid = (lo + hi) / 2
        fm = f(mid)
        if (fm < 0) == (flo < 0):
            lo, flo = mid, fm
        else:
            hi = mid
    return (lo + hi) / 2


# ------------------------------------------------------------------ ETD
ALPHA_O = 23.0   # outside surface coefficient [W/(m2K)]
ALPHA_I = 9.0    # inside surface coefficient [W/(m2K)]
ABSORPTANCE = 0.8
LONGWAVE_HORIZONTAL = 3.9  # K subtracted from the sol-air temperature of roofs

# Representative walls of the ETD wall types, outside to inside:
# (name, thickness [m], conductivity [W/(mK)], volumetric heat capacity [kJ/(m3K)])
ETD_WALLS = {
    1: [("鋼板", 0.0008, 55.0, 3600.0), ("グラスウール16K", 0.05, 0.045, 13.0),
        ("せっこうボード", 0.0125, 0.22, 830.0)],
    2: [("コンクリート", 0.10, 1.6, 2000.0)],
    3: [("コンクリート", 0.15, 1.6, 2000.0), ("押出法ポリスチレンフォーム3種", 0.025, 0.028, 40.3),
        ("せっこうボード", 0.0125, 0.22, 830.0)],
    4: [("コンクリート", 0.25, 1.6, 2000.0), ("押出法ポリスチレンフォーム3種", 0.025, 0.028, 40.3),
        ("せっこうボード", 0.0125, 0.22, 830.0)],
}


def wall_matrix(layers, omega):
    def mul(a, b):
        return [[a[0][0] * b[0][0] + a[0][1] * b[1][0], a[0][0] * b[0][1] + a[0][1] * b[1][1]],
                [a[1][0] * b[0][0] + a[1][1] * b[1][0], a[1][0] * b[0][1] + a[1][1] * b[1][1]]]
    m = [[1, 1 / ALPHA_O], [0, 1]]
    for _, thick, lam, cap in layers:
        if omega == 0:
            lm = [[1, thick / lam], [0, 1]]
        else:
            a = lam / (cap * 1000.0)
            k = cmath.sqrt(1j * omega / a)
            kl = k * thick
            lm = [[cmath.cosh(kl), cmath.sinh(kl) / (lam * k)],
                  [lam * k * cmath.sinh(kl), cmath.cosh(kl)]]
        m = mul(m, lm)
    m = mul(m, [[1, 1 / ALPHA_I], [0, 1]])
    return m


def etd_series(layers, sat, t_ref):
    """Periodic steady-state ETD (K) at hours 1..24 of a wall driven by the
    hourly sol-air temperatures sat[0..23] (hour 1..24)."""
    n = 24
    u = 1.0 / wall_matrix(layers, 0)[0][1].real
    mean = sum(sat) / n
    out = []
    coeffs = []
    for k in range(1, n // 2 + 1):
        omega = 2 * math.pi * k / 86400.0
        ck = sum(sat[h] * cmath.exp(-2j * math.pi * k * (h + 1) / n) for h in range(n)) / n
        y = 1.0 / wall_matrix(layers, omega)[0][1]
        coeffs.append((k, ck, y))
    for h in range(n):
        q = u * (mean - t_ref)
        for k, ck, y in coeffs:
            term = ck * y * cmath.exp(2j * math.pi * k * (h + 1) / n)
            q += (2 * term.real) if k < n // 2 else term.real
        out.append(q / u)
    return out, u


# --------------------------------------------------------- ground model
# Periodic one-dimensional conduction in a semi-infinite soil driven by the
# annual cycle of the surface temperature (taken as the air temperature): the
# design (heating) ground temperature at depth z is the annual minimum
# Tm - A exp(-z / d), d = sqrt(a P / pi). Soil: the material table's 土壌
# (S-MAT-1), conductivity 1.0 W/(m K) and volumetric heat capacity
# 3300 kJ/(m3 K), so a = 1.0 / 3.3e6 m2/s.
SOIL_CONDUCTIVITY = 1.0            # W/(m K)
SOIL_HEAT_CAPACITY = 3300.0e3      # J/(m3 K)
GROUND_DIFFUSIVITY = SOIL_CONDUCTIVITY / SOIL_HEAT_CAPACITY * 86400.0  # m2/day
GROUND_DEPTHS = [1, 2, 3, 4, 5, 6, 8, 10]


def ground_temperatures(monthly_mean):
    tm = sum(monthly_mean) / 12.0
    amp = (max(monthly_mean) - min(monthly_mean)) / 2.0
    damping = math.sqrt(GROUND_DIFFUSIVITY * 365.0 / math.pi)
    return [tm - amp * math.exp(-z / damping) for z in GROUND_DEPTHS]


# ======================================================================
def check_sun_algorithm():
    """NREL SPA's published worked example (NREL/TP-560-34302, table A5.1):
    2003-10-17 12:30:30 at UTC-7, 39.742476 N 105.1786 W: topocentric zenith
    50.11162 and azimuth 194.34024 degrees (from north)."""
    alt, az, _ = sun_position(2003, 10, 17, 12.5 + 30 / 3600.0, -7.0, 39.742476, -105.1786)
    assert abs((90 - alt) - 50.11162) < 0.05, alt
    assert abs((az + 180) - 194.34024) < 0.05, az


def great_circle(a, b):
    """Central angle between two (lat, lon) points in decimal degrees."""
    (la1, lo1), (la2, lo2) = a, b
    h = (math.sin(math.radians(la2 - la1) / 2) ** 2 + math.cos(math.radians(la1))
         * math.cos(math.radians(la2)) * math.sin(math.radians(lo2 - lo1) / 2) ** 2)
    return 2 * math.asin(math.sqrt(h))


def district_of(i):
    return FORECAST_DISTRICT[i // 1000]


def nearest(locs, i, candidates, same_district=True):
    """The candidate nearest to location i (great-circle distance), taken from
    i's own forecast district when that district has one; ties go to the lower
    ID."""
    pos = (locs[i][1], locs[i][2])
    pool = sorted(candidates)
    if same_district:
        own = [c for c in pool if district_of(c) == district_of(i)]
        pool = own or pool
    return min(pool, key=lambda c: (great_circle(pos, (locs[c][1], locs[c][2])), c))


def monthly_rh(locs, i):
    """(source city, RH of months 1, 8, 10) of a design city: its own values,
    else those of the nearest city that has them."""
    src = i if i in MONTHLY_RH else nearest(locs, i, MONTHLY_RH, same_district=False)
    return src, MONTHLY_RH[src][1]


def rh_of(t, x):
    """Relative humidity [%] of air at t degC holding the humidity ratio x."""
    p = x * P_ATM / (0.622 + x)
    return 100.0 * p / pws(t)


def design_row(db1, x1, means, tmax, tmin, rh):
    """The fields of 設計用温湿度 by the daily-variation method of the design
    page (SOURCES.md): summer design dry bulb db1 and humidity ratio x1, the
    twelve monthly normal means, the normal daily maxima and minima of
    January, August and October, and the mean RH of months 1, 8 and 10."""
    x2 = x1 - humidity_ratio(means[7], rh[8]) + humidity_ratio(means[9], rh[10])
    return {
        "MinDB1": float(dec(db1 - (tmax[1] - tmin[1]), 1)),
        "MaxDB1": db1,
        "X1": x1,
        "X2": float(dec(x2, 4)),
        "X3": float(dec(humidity_ratio(means[0], rh[1]), 4)),
        "MinDB3": tmin[0],
        "MaxDB3": tmax[0],
        "PatternDB1": 1,
        "PatternDB3": 1,
        "MonthMaxDB8": tmax[1],
        "MonthMaxDB10": tmax[2],
        "MonthAvgDB8": means[7],
        "MonthAvgDB10": means[9],
        "MonthAvgRH8": rh[8],
        "MonthAvgRH10": rh[10],
        "MonthAvgMinDB": min(means),
    }


def published_x1(i):
    db1, rh1, _ = DESIGN_SUMMER_R3[i]
    return float(dec(humidity_ratio(db1, rh1), 4))


def jan_aug_oct(series):
    return (series[0], series[7], series[9])


def station_design(locs, normals, i, city):
    """The 設計用温湿度 row of station i from its own normals. A design city
    keeps its published summer design values; any other station takes those
    of its city shifted by the difference of the two stations' August normal
    means (the rule of the ETD regional correction), with the city's humidity
    ratio."""
    own = normals[i]
    _, rh = monthly_rh(locs, city)
    if i == city:
        db1, x1 = DESIGN_SUMMER_R3[i][0], published_x1(i)
    else:
        shift = own["mean"][7] - normals[city]["mean"][7]
        db1 = float(dec(DESIGN_SUMMER_R3[city][0] + shift, 1))
        x1 = published_x1(city)
        assert rh_of(db1, x1) < 100.0, (i, db1, x1)
    return design_row(db1, x1, own["mean"], jan_aug_oct(own["daily_max"]), jan_aug_oct(own["daily_min"]), rh)


def older_city_design(locs, i):
    """A design city's row of the second statistic set, from the inputs the
    master data was first built with."""
    _, tmax, tmin = NORMAL_MAX_MIN[i]
    _, rh = monthly_rh(locs, i)
    means = NORMALS_1981_MEAN.get(i, NORMAL_MEANS[i][1])
    row = design_row(DESIGN_SUMMER_R3[i][0], published_x1(i), NORMAL_MEANS[i][1], tmax, tmin, rh)
    row.update(MonthAvgDB8=means[7], MonthAvgDB10=means[9], MonthAvgMinDB=min(means))
    return row


def read_normals(locs):
    """Station -> {"mean", "daily_max", "daily_min": twelve monthly normals}
    (S-NRM-1), checked: every station of the locations, every element, and
    daily minimum < mean < daily maximum in every month."""
    normals = {}
    for r in read_csv(NORMALS_FILE):
        series = [float(r["m%02d" % m]) for m in range(1, 13)]
        normals.setdefault(int(r["AreaPointID"]), {})[r["element"]] = series
    assert set(normals) == set(locs), set(normals) ^ set(locs)
    for i, n in normals.items():
        assert set(n) == {"mean", "daily_max", "daily_min"}, i
        for m in range(12):
            assert n["daily_min"][m] < n["mean"][m] < n["daily_max"][m], (i, m)
    return normals


def hourly_design(design):
    """設計用温湿度時刻別 of one city: the design page's daily-variation method
    (summer and winter pattern 1; autumn = summer shifted by the difference of
    the October and August normals of the daily maximum)."""
    summer_r = pattern_values(*PATTERNS[1][design["PatternDB1"] - 1])
    winter_r = pattern_values(*PATTERNS[2][design["PatternDB3"] - 1])
    t_summer = [float(dec((design["MaxDB1"] - design["MinDB1"]) * r + design["MinDB1"], 1)) for r in summer_r]
    t_autumn = [float(dec(t - design["MonthMaxDB8"] + design["MonthMaxDB10"], 1)) for t in t_summer]
    t_winter = [float(dec((design["MaxDB3"] - design["MinDB3"]) * r + design["MinDB3"], 1)) for r in winter_r]
    return {1: (t_summer, design["X1"]), 2: (t_autumn, design["X2"]), 3: (t_winter, design["X3"])}


# (station, name, season, hours) whose day-long humidity ratio would exceed
# saturation, listed in calibration.txt.
SATURATED_HOURS = []


def saturation_bounded(t, x):
    """The humidity ratio x of outdoor air at t degC, or where air at t
    cannot hold it, the saturation humidity ratio cut to four decimals (the
    design page's rule)."""
    p = pws(t)
    saturated = 0.622 * p / (P_ATM - p)
    return x if x <= saturated else math.floor(saturated * 10000.0) / 10000.0


def main():
    check_sun_algorithm()
    os.makedirs(OUT, exist_ok=True)
    stations = read_csv("stations.csv")
    locs = {}
    for s in stations:
        locs[int(s["AreaPointID"])] = (s["Name"], float(s["LatDeg"]), float(s["LonDeg"]))
    ids = sorted(locs)
    design_ids = sorted(DESIGN_SUMMER_R3)
    for table in (DESIGN_SUMMER_R3, NORMAL_MEANS, NORMAL_MAX_MIN, MONTHLY_RH, NORMALS_1981_MEAN):
        assert set(table) <= set(locs), table
    assert set(design_ids) <= set(NORMAL_MEANS) and set(design_ids) == set(NORMAL_MAX_MIN)

    # Information
    write_table("Information", ["AppName", "Version", "Name", "User", "comment", "CreateDate"],
                [["Kel 4 Master File", "4.10.0001", "", "", "", None]])

    # 都道府県
    prefs = read_csv("prefectures.csv")
    write_table("都道府県", ["PrefectureCode", "Name"],
                [[p["PrefectureCode"], p["Name"]] for p in prefs])

    # 地点
    write_table("地点", ["AreaPointID", "Name", "Ido", "Keido"],
                [[i, locs[i][0], deg_to_dmm(locs[i][1]), deg_to_dmm(locs[i][2])] for i in ids])

    # ---------------------------------------------------- design conditions
    header_dc = ["AreaPointID", "MinDB1", "MaxDB1", "X1", "X2", "X3", "MinDB3", "MaxDB3",
                 "PatternDB1", "PatternDB3", "MonthMaxDB8", "MonthMaxDB10", "MonthAvgDB8",
                 "MonthAvgDB10", "MonthAvgRH8", "MonthAvgRH10", "MonthAvgMinDB"]
    normals = read_normals(locs)
    # every station's own row; its city: the nearest design city (the rule of
    # the weather districts), the design cities themselves
    city_of = {i: nearest(locs, i, design_ids) for i in ids}
    assert all(city_of[i] == i for i in design_ids)
    design = {i: station_design(locs, normals, i, city_of[i]) for i in ids}

    def dc_row(i, d):
        return [i] + [num(d[f]) if not f.startswith("Pattern") else d[f] for f in header_dc[1:]]

    write_table("設計用温湿度", header_dc, [dc_row(i, design[i]) for i in ids])
    # the second statistic set: the seven cities' rows with the normals the
    # master data was first built with, the older normals where they are known
    # (no public 1981-2000 design statistics exist); every other station's row
    # repeats its city's row, as the set served those districts before they
    # had rows of their own, so that the set serves every district with
    # older values only
    write_table("設計用温湿度1981_2000", header_dc,
                [dc_row(i, older_city_design(locs, city_of[i])) for i in ids])

    # 無次元化日変動率
    rows = []
    for kind in (1, 2):
        for n, (hmin, hmax) in enumerate(PATTERNS[kind], start=1):
            rows.append([kind, n, "最低%d時・最高%d時" % (hmin, hmax)] + [num(v) for v in pattern_values(hmin, hmax)])
    write_table("無次元化日変動率", ["KindID", "PatternID", "Name"] + ["Value%d" % h for h in range(1, 25)], rows)

    # 設計用温湿度時刻別
    hourly = {i: hourly_design(design[i]) for i in ids}
    rows = []
    for i in ids:
        for season in (1, 2, 3):
            temps, x = hourly[i][season]
            humidity = [saturation_bounded(t, x) for t in temps]
            rows.append([i, season, 1] + [dec(t, 1) for t in temps])
            rows.append([i, season, 2] + [dec(v, 4) for v in humidity])
            bounded = [h for h in range(1, 25) if humidity[h - 1] != x]
            if bounded:
                SATURATED_HOURS.append((i, locs[i][0], season, bounded))
    write_table("設計用温湿度時刻別", ["AreaPointID", "SeasonID", "TempTypeID"] + ["Value%d" % h for h in range(1, 25)], rows)

    # --------------------------------------------------------- sun tables
    t_lat, t_lon = locs[TOKYO][1], locs[TOKYO][2]
    p_atm = calibrate_transmittance(t_lat, t_lon, 180.0)
    sunpos_rows, angle_rows, glass_rows = [], [], []
    for i in ids:
        _, lat, lon = locs[i]
        sun = {}
        for season in (1, 2):
            mo, d = DESIGN_DAYS[season]
            alts, azs = [], []
            for h in range(5, 20):
                alt, az, _ = sun_position(DESIGN_YEAR, mo, d, float(h), JST, lat, lon)
                alts.append(alt)
                azs.append(az)
            sun[season] = (alts, azs)
            sunpos_rows.append([i, season, 1] + [dec(a, 2) for a in alts])
            sunpos_rows.append([i, season, 2] + [dec(a, 2) for a in azs])
            dirs = range(3, 11) if season == 1 else (6, 7, 8)
            for dcode in dirs:
                phi, gam = [], []
                for k in range(15):
                    hh = float(dec(alts[k], 2))
                    aa = float(dec(azs[k], 2))
                    # Azimuth of the sun relative to the wall, reduced to
                    # (-180, 180] so that a north wall gets its evening sun.
                    g = aa - 45 * (dcode - 7)
                    while g > 180:
                        g -= 360
                    while g <= -180:
                        g += 360
                    if 0 < hh < 90 and -90 < g < 90:
                        pi = 3.1415926536
                        phi.append(dec(math.tan(hh * pi / 180) / math.cos(g * pi / 180), 2))
                        gam.append(dec(math.tan(g * pi / 180), 2))
                    else:
                        phi.append("")
                        gam.append("")
                angle_rows.append([i, season, dcode, 1] + phi)
                angle_rows.append([i, season, dcode, 2] + gam)
        for gt in (1, 2):
            for season in (1, 2):
                alts, azs = sun[season]
                dirs = range(1, 11) if season == 1 else (1, 2, 6, 7, 8)
                for dcode in dirs:
                    vals = [dec(glass_gain(alts[k], azs[k], dcode, p_atm, gt), 0) for k in range(15)]
                    glass_rows.append([i, gt, season, dcode] + vals)
    write_table("太陽位置", ["AreaPointID", "SeasonID", "TypeID"] + ["Value%d" % h for h in range(5, 20)], sunpos_rows)
    write_table("見掛けの太陽高度の正接と方位角", ["AreaPointID", "SeasonID", "DirectionID", "AngleTypeID"]
                + ["Value%d" % h for h in range(5, 20)], angle_rows)
    write_table("ガラス窓標準日射熱取得", ["AreaPointID", "GlassTypeID", "SeasonID", "DirectionID"]
                + ["Value%d" % h for h in range(5, 20)], glass_rows)

    # ------------------------------------------------------------ ETD
    # every design city: its own design-day air temperatures and its own sun
    etd_rows = []
    for i in design_ids:
        _, lat, lon = locs[i]
        for season in (1, 2):
            mo, d = DESIGN_DAYS[season]
            temps = hourly[i][season][0]
            t_ref = 26.0 if season == 1 else 24.0
            dirs = range(1, 11) if season == 1 else (1, 2, 6, 7, 8)
            for wt in (1, 2, 3, 4):
                for dcode in dirs:
                    sat = []
                    for h in range(1, 25):
                        alt, az, _ = sun_position(DESIGN_YEAR, mo, d, float(h), JST, lat, lon)
                        direct, sky, ground, _ = surface_irradiance(alt, az, dcode, p_atm)
                        s = temps[h - 1] + ABSORPTANCE * (direct + sky + ground) / ALPHA_O
                        if dcode == 2:
                            s -= LONGWAVE_HORIZONTAL
                        sat.append(s)
                    etd, _ = etd_series(ETD_WALLS[wt], sat, t_ref)
                    etd_rows.append([i, season, wt, dcode] + [dec(v, 0) for v in etd])
    etd_rows.sort(key=lambda r: (r[0], r[1], r[2], r[3]))
    write_table("実効温度差ETD", ["AreaPointID", "SeasonID", "WallTypeID", "DirectionID"]
                + ["Value%d" % h for h in range(1, 25)], etd_rows)

    # ------------------------------------------------------- ground temps
    ground_ids = sorted(NORMAL_MEANS)
    ground_rows = []
    for i in ground_ids:
        g = ground_temperatures(NORMAL_MEANS[i][1])
        ground_rows.append([i] + [dec(v, 1) for v in g])
    write_table("設計用地中温度", ["AreaPointID"] + ["Value%d" % n for n in range(1, 9)], ground_rows)

    # 方位蓄熱負荷の特性値: no public source or defensible model; no rows.
    write_table("方位蓄熱負荷の特性値", ["AreaPointID", "Base", "Interior1", "Interior2", "Interior3",
                                        "Perimeter1", "Perimeter2", "Perimeter3"], [])

    # ------------------------------------------------------- 気象地区
    district_rows = []
    for order, i in enumerate(ids, start=1):
        # design temperatures and hourly values: the station's own; ETD: its city
        district_rows.append([i, order, i, i, i, i, city_of[i], nearest(locs, i, ground_ids), 0])
    write_table("気象地区", ["AreaPointID", "Order", "AirTempAreaPointID", "AirTempTimeAreaPointID",
                           "GlassSunlightAreaPointID", "SunAngleAreaPointID", "ETDAreaPointID",
                           "GroundTempAreaPointID", "DirStoreHeatAreaPointID"], district_rows)

    write_reference_tables()
    write_general_data(locs, normals[TOKYO]["mean"])
    with open(os.path.join(HERE, "calibration.txt"), "w", encoding="utf-8", newline="") as f:
        f.write("atmospheric transmittance P = %.6f (I0 = %g W/m2, ground reflectance %g)\n"
                % (p_atm, I0, GROUND_ALBEDO))
        u = [1.0 / wall_matrix(ETD_WALLS[w], 0)[0][1].real for w in (1, 2, 3, 4)]
        f.write("ETD wall U-values [W/(m2K)]: %s\n" % ", ".join("%.3f" % x for x in u))
        f.write("soil diffusivity a = %.5f m2/day, damping depth d = %.3f m\n"
                % (GROUND_DIFFUSIVITY, math.sqrt(GROUND_DIFFUSIVITY * 365.0 / math.pi)))
        f.write("\nHours of 設計用温湿度時刻別 at saturation (the season's humidity ratio would exceed it):\n")
        seasons = {1: "summer", 2: "autumn", 3: "winter"}
        for i, name, season, hours in SATURATED_HOURS:
            f.write("%5d %s, %s: %s h\n" % (i, name, seasons[season], ",".join(str(h) for h in hours)))
        f.write("\nGlass classes (ガラス種別; SC without / light / medium blind):\n")
        for line in GLASS_NOTES:
            f.write(line + "\n")
        f.write("\nDesign cities (ETD cities) and the inputs of their rows of 設計用温湿度1981_2000:\n")
        for i in design_ids:
            rh_src, _ = monthly_rh(locs, i)
            f.write("%5d %s: summer S-DC-1; monthly means %s; daily max/min %s; humidity %s\n"
                    % (i, locs[i][0], NORMAL_MEANS[i][0], NORMAL_MAX_MIN[i][0],
                       MONTHLY_RH[rh_src][0] + ("" if rh_src == i else " of %d %s" % (rh_src, locs[rh_src][0]))))
        f.write("\nSummer design values of 設計用温湿度 (normals of every row: S-NRM-1; humidity S-N-9):\n")
        for c in design_ids:
            f.write("%5d %s: published (S-DC-1), MaxDB1 %s\n" % (c, locs[c][0], num(design[c]["MaxDB1"])))
            for i in ids:
                if city_of[i] == c and i != c:
                    shift = normals[i]["mean"][7] - normals[c]["mean"][7]
                    f.write("      %5d %s: derived from %s, August mean %+.1f K, MaxDB1 %s (RH %.1f %%)\n"
                            % (i, locs[i][0], locs[c][0], shift, num(design[i]["MaxDB1"]),
                               rh_of(design[i]["MaxDB1"], design[i]["X1"])))


# ======================================================================
# ----------------------------------------------------------- glass classes
# newHASP window table wndwtabl.dat (S-GL-5), glazings with an interior
# blind: per row K [W/(m2 K)] and the convective and radiative parts SCC and
# SCR of the shading coefficient, without blind and with the first (light)
# and the second (medium) blind:
# (K, SCC, SCR, K, SCC, SCR, K, SCC, SCR).
NEWHASP_SINGLE = {
    1: (6.3, 0.015, 0.985, 4.5, 0.255, 0.249, 4.5, 0.357, 0.227),
    2: (6.3, 0.026, 0.947, 4.5, 0.259, 0.242, 4.5, 0.355, 0.222),
    3: (6.3, 0.029, 0.936, 4.5, 0.261, 0.240, 4.5, 0.355, 0.219),
    4: (6.3, 0.040, 0.903, 4.5, 0.265, 0.234, 4.5, 0.354, 0.215),
    5: (6.3, 0.049, 0.870, 4.5, 0.270, 0.227, 4.5, 0.353, 0.209),
    6: (6.3, 0.058, 0.840, 4.5, 0.273, 0.223, 4.5, 0.352, 0.205),
    7: (6.3, 0.069, 0.810, 4.5, 0.279, 0.217, 4.5, 0.353, 0.200),
    8: (6.3, 0.079, 0.784, 4.5, 0.285, 0.214, 4.5, 0.355, 0.197),
    67: (6.0, 0.133, 0.493, 4.4, 0.253, 0.163, 4.4, 0.288, 0.149),
    95: (5.1, 0.144, 0.149, 3.8, 0.150, 0.067, 3.8, 0.158, 0.063),
}
# Double glazing, 6 mm and 12 mm air gap, rows 1 and 3 (the clear panes of
# single rows 1 and 3 on both sides).
NEWHASP_DOUBLE = {
    (6, 1): (3.5, 0.032, 0.859, 2.9, 0.282, 0.248, 2.9, 0.374, 0.226),
    (6, 3): (3.5, 0.056, 0.779, 2.9, 0.293, 0.230, 2.9, 0.369, 0.210),
    (12, 1): (3.1, 0.032, 0.859, 2.6, 0.282, 0.248, 2.6, 0.374, 0.226),
    (12, 3): (3.1, 0.056, 0.779, 2.6, 0.293, 0.230, 2.6, 0.369, 0.210),
}


def newhasp_values(row):
    """(SC without blind, light blind, medium blind, K without, K with blind)."""
    k1, c1, r1, k2, c2, r2, _, c3, r3 = row
    return c1 + r1, c2 + r2, c3 + r3, k1, k2


# Panes of the EnergyPlus glazing dataset WindowGlassMaterials.idf (LBNL
# WINDOW 4 library, spectral averages at normal incidence; S-GL-6):
# thickness [m], solar transmittance, front and back solar reflectance,
# front and back emissivity ("front" faces outdoors, the dataset's "back"
# the room; a coating on the front is the dataset's "Rev" entry).
EP_PANES = {
    "GREEN 6MM": (0.006, 0.487, 0.056, 0.056, 0.84, 0.84),
    "LoE SPEC SEL CLEAR 6MM": (0.006, 0.430, 0.300, 0.420, 0.84, 0.03),
    "LoE SPEC SEL CLEAR 3MM": (0.003, 0.450, 0.340, 0.370, 0.84, 0.03),
    "LoE CLEAR 6MM": (0.006, 0.600, 0.170, 0.220, 0.84, 0.10),
    "LoE CLEAR 3MM": (0.003, 0.630, 0.190, 0.220, 0.84, 0.10),
}

# Published shading coefficients (S-GL-9): 6 mm clear float 0.96, clear
# double glazing 3 mm + 3 mm 0.90.
PUBLISHED_SC = {"FL6": 0.96, "FL3+FL3": 0.90}

# Window values of the energy-efficiency standard for glass alone (S-GL-8):
# (solar heat gain coefficient, U [W/(m2 K)]) of the glass classes the
# standard names by layers, Low-E count and kind, gas and gap.
STANDARD_GLASS = {
    "2FA06": (0.79, 3.30), "2FA12": (0.79, 2.90),
    "2LsA12": (0.40, 1.80), "2LsG16": (0.40, 1.40),
    "2LgA12": (0.64, 1.80), "2LgG16": (0.64, 1.40),
    "3WsG12": (0.33, 0.90),
}

GLASS_NOTES = []


def glass_class_rows():
    """Rows of ガラス種別 (SOURCES.md): the single glazings of newHASP as
    they stand, the multiple glazings computed from their panes, all with
    the blinds of newHASP."""
    ep = lambda name: glazing.pane(*EP_PANES[name])
    single = {n: newhasp_values(v) for n, v in NEWHASP_SINGLE.items()}
    fl3 = glazing.clear_pane(0.003, single[1][0])
    fl6 = glazing.clear_pane(0.006, single[3][0])
    air6, air12, ar12, ar16 = (0.006, "air"), (0.012, "air"), (0.012, "argon"), (0.016, "argon")

    # The blinds: the two of newHASP, fitted to its clear single and clear
    # double glazing and checked on the 6 mm ones; the blind's resistance
    # from the K values of the single glazing, checked on the double.
    blinds = []
    for b in (1, 2):
        tau_b, rho_b = glazing.fit_blind([([fl3], [], single[1][b]),
                                          ([fl3, fl3], [air12], newhasp_values(NEWHASP_DOUBLE[(12, 1)])[b])])
        for panes, gaps, want in (([fl6], [], single[3][b]),
                                  ([fl6, fl6], [air12], newhasp_values(NEWHASP_DOUBLE[(12, 3)])[b])):
            got = glazing.shading_coefficient_with_blind(panes, gaps, tau_b, rho_b)
            assert abs(got - want) < 0.02, (b, got, want)
        blinds.append((tau_b, rho_b))
    blind_resistance = 1 / single[1][4] - 1 / single[1][3]
    k_none, k_blind = newhasp_values(NEWHASP_DOUBLE[(12, 1)])[3:]
    assert abs((1 / k_blind - 1 / k_none) - blind_resistance) < 0.005
    GLASS_NOTES.append("blinds (fitted to newHASP): light tau %.3f rho %.3f, medium tau %.3f rho %.3f; "
                       "blind resistance %.4f m2K/W" % (blinds[0] + blinds[1] + (blind_resistance,)))

    def computed(label, panes, gaps, check=None, published=None, newhasp=None, k_of_standard=False):
        eta, tau, u = glazing.performance(panes, gaps)
        sc = [eta / glazing.ETA_REFERENCE] + [
            glazing.shading_coefficient_with_blind(panes, gaps, t, r) for t, r in blinds]
        k = [u, glazing.u_with_blind(u, blind_resistance)]
        if check:
            want_eta, want_u = STANDARD_GLASS[check]
            assert abs(eta - want_eta) < 0.05 and abs(u - want_u) < 0.35, (check, eta, u)
        k_note = ""
        if k_of_standard:
            # The heat-shielding coating of the pane data is a best-grade one
            # (emissivity 0.03): with argon its computed U is below what the
            # kind of glass generally reaches, so the class takes the
            # standard's generic U for its kind; its solar gain stays the
            # computed one, which is not below the standard's.
            want_eta, want_u = STANDARD_GLASS[check]
            assert u < want_u and eta >= want_eta, (check, eta, u)
            k = [want_u, glazing.u_with_blind(want_u, blind_resistance)]
            k_note = "; K of the standard %.2f / %.2f with blind" % tuple(k)
        if published:
            assert abs(sc[0] - PUBLISHED_SC[published]) < 0.015, (published, sc[0])
        if newhasp:
            want = newhasp_values(NEWHASP_DOUBLE[newhasp])
            assert all(abs(a - b) < 0.025 for a, b in zip(sc, want[:3])), (newhasp, sc, want)
            assert abs(u - want[3]) < 0.2, (newhasp, u, want[3])
        GLASS_NOTES.append("%s: eta %.3f (transmitted %.3f), U %.2f, SC %s%s%s" % (
            label, eta, tau, u, " / ".join("%.3f" % x for x in sc),
            "; standard %s: eta %.2f, U %.2f" % ((check,) + STANDARD_GLASS[check]) if check else "", k_note))
        return sc + k

    def from_newhasp(n):
        sc1, sc2, sc3, k1, k2 = single[n]
        GLASS_NOTES.append("newHASP single no. %d: SC %.3f / %.3f / %.3f, K %.1f / %.1f" % (n, sc1, sc2, sc3, k1, k2))
        return [sc1, sc2, sc3, k1, k2]

    # The single clear panes of newHASP rows 1-8 are clear float of the JIS
    # thickness series 3-19 mm; check rows 1 and 3 against the published SCs
    # and the solar transmittance falling with the thickness. Rows 67 and 95
    # are coated (K below the 6.3 of uncoated glass): heat-reflecting glass.
    assert abs(single[3][0] - PUBLISHED_SC["FL6"]) < 0.01 and abs(single[1][0] - 1.0) < 0.001
    assert all(single[n][0] > single[n + 1][0] for n in range(1, 8))

    # (ID, name, sub name 1, sub name 2, glass kind, values)
    single_names = {1: 3, 2: 5, 3: 6, 4: 8, 5: 10, 6: 12, 7: 15, 8: 19}
    classes = {}
    for n, mm in single_names.items():
        classes[n] = ("透明フロート板ガラス %dmm" % mm, "単板 (SC の基準)" if n == 1 else "単板",
                      "newHASP No.%d" % n, 1, from_newhasp(n))
    classes[9] = ("熱線反射ガラス", "単板 SC0.63", "newHASP No.67", 2, from_newhasp(67))
    classes[10] = ("高遮蔽性能熱線反射ガラス", "単板 SC0.29", "newHASP No.95", 2, from_newhasp(95))
    calc = "JIS R 3106/3107"
    glass = {
        11: ("複層ガラス 3+A6+3", "透明+空気層+透明", [fl3, fl3], [air6],
             dict(check="2FA06", published="FL3+FL3", newhasp=(6, 1))),
        12: ("複層ガラス 3+A12+3", "透明+空気層+透明", [fl3, fl3], [air12],
             dict(check="2FA12", published="FL3+FL3", newhasp=(12, 1))),
        13: ("複層ガラス 6+A12+6", "透明+空気層+透明", [fl6, fl6], [air12],
             dict(check="2FA12", newhasp=(12, 3))),
        14: ("熱線吸収複層ガラス 6+A12+6", "熱線吸収(緑)+透明",
             [ep("GREEN 6MM"), fl6], [air12], {}),
        15: ("Low-E複層ガラス 遮熱 6+A12+6", "日射遮蔽型Low-E",
             [ep("LoE SPEC SEL CLEAR 6MM"), fl6], [air12], dict(check="2LsA12")),
        16: ("Low-E複層ガラス 遮熱 6+Ar16+6", "日射遮蔽型Low-E",
             [ep("LoE SPEC SEL CLEAR 6MM"), fl6], [ar16], dict(check="2LsG16", k_of_standard=True)),
        17: ("Low-E複層ガラス 断熱 6+A12+6", "日射取得型Low-E",
             [fl6, glazing.reversed_pane(ep("LoE CLEAR 6MM"))], [air12], dict(check="2LgA12")),
        18: ("Low-E複層ガラス 断熱 6+Ar16+6", "日射取得型Low-E",
             [fl6, glazing.reversed_pane(ep("LoE CLEAR 6MM"))], [ar16], dict(check="2LgG16")),
        19: ("Low-E三層 3+Ar12+3+Ar12+3", "Low-E 2枚",
             [ep("LoE SPEC SEL CLEAR 3MM"), fl3, glazing.reversed_pane(ep("LoE CLEAR 3MM"))], [ar12, ar12],
             dict(check="3WsG12", k_of_standard=True)),
    }
    # A class whose K is the standard's says so in its second sub-name.
    calc_k_of_standard = "JIS R 3106/K 省エネ基準"
    for gid, (name, sub1, panes, gaps, checks) in glass.items():
        sub2 = calc_k_of_standard if checks.get("k_of_standard") else calc
        classes[gid] = (name, sub1, sub2, 1, computed("%d %s" % (gid, name), panes, gaps, **checks))

    # The list shows the glasses in common use first: clear float up to
    # 8 mm, clear double glazing, Low-E double glazing, heat-absorbing double
    # and triple glazing, then thick float and heat-reflecting glass.
    order = [1, 2, 3, 4, 11, 12, 13, 15, 16, 17, 18, 14, 19, 5, 6, 7, 8, 9, 10]
    assert sorted(order) == sorted(classes)
    rows = []
    for position, gid in enumerate(order, start=1):
        name, s1, s2, kind, (sc1, sc2, sc3, k1, k2) = classes[gid]
        sc = [dec(sc1, 2), dec(sc2, 2), dec(sc3, 2)]
        rows.append([gid, position, name, s1, s2, kind] + sc + ["1.00"] + sc + [dec(k1, 1), dec(k2, 1)])
    rows.sort(key=lambda r: r[0])
    return rows


def write_reference_tables():
    write_table("ガラス種別", ["ID", "Order", "Name", "SubName1", "SubName2", "GlassTypeID", "SCBase1",
                          "SCBase2", "SCBase3", "SCReferenceValue", "SC1", "SC2", "SC3", "K1", "K2"],
                glass_class_rows())

    # ------------------------------------------------------- wall materials
    mats = read_csv("materials.csv")
    rows = []
    for order, m in enumerate(mats, start=1):
        lam = m["Lambda"]
        r = m["R"]
        rows.append([int(m["ID"]), order, m["Name"], lam if lam else "", r if r else "",
                     m["GroundFlag"] == "1", m["PictureFileTitle"]])
    write_table("壁体材料", ["ID", "Order", "Name", "λ", "R", "GroundFlag", "PictureFileTitle"], rows)

    # ------------------------------------------------------- code names
    names = []
    # door-opening method, cooling (types 1 room kinds, 2 door kinds): the
    # program's own choice of the room and door kinds that per-occupant door
    # tables customarily list; the dialog is laid out for 12 rooms and 2 doors.
    # No per-occupant values are supplied (すきま風_扉開閉法_冷房, SOURCES.md).
    rooms = ["銀行", "理容店・美容室", "喫茶店", "たばこ店", "百貨店 (小規模)", "洋品店", "薬局", "病室",
             "軽食堂", "紳士服店", "レストラン", "靴店"]
    names += [(1, n, s) for n, s in enumerate(rooms, start=1)]
    names += [(2, 1, "回転扉 (径1.8m)"), (2, 2, "片開き扉 (幅0.9m)")]
    # door-opening method, heating (types 11-14)
    names += [(11, 1, "片開き扉 (開放3秒)"), (11, 2, "片開き扉 (開放5秒)")]
    names += [(12, 1, "10"), (12, 2, "20"), (12, 3, "30")]
    names += [(13, 1, "10"), (13, 2, "20"), (13, 3, "30")]
    names += [(14, 1, "100"), (14, 2, "200"), (14, 3, "300"), (14, 4, "400")]
    # window-area method (21 sash, 22 airtightness, 23 wind velocity)
    shapes = ["引違い窓", "片開き窓", "上げ下げ窓", "すべり出し窓"]
    grades = ["A-1 等級", "A-2 等級", "A-3 等級", "A-4 等級"]
    winds = ["2", "4", "6", "8"]
    for t, lst in ((21, shapes), (22, grades), (23, winds), (31, shapes), (32, grades), (33, winds)):
        names += [(t, n, s) for n, s in enumerate(lst, start=1)]
    names.sort()
    write_table("名称データ", ["TypeID", "ID", "Name"], [[t, i, s] for t, i, s in names])

    # ------------------------------------------------------- infiltration
    # JIS A 4706 grade lines: leakage at 10 Pa [m3/(h m2)] (S-IN-1).
    q10 = [120.0, 30.0, 8.0, 2.0]
    rho = 1.2

    def per_area(grade, v):
        dp = 0.5 * rho * v * v
        return q10[grade] / 3.6 * (dp / 10.0) ** (2.0 / 3.0)  # L/(s m2)

    # sash area per metre of crack of each sash shape's reference window
    crack_ratio = [2.16 / 7.2, 0.72 / 3.6, 1.35 / 5.7, 0.54 / 3.0]
    rows_area, rows_crack = [], []
    for s in range(4):
        for g in range(4):
            va = [dec(per_area(g, float(w)), 2) for w in winds]
            vc = [dec(per_area(g, float(w)) * crack_ratio[s], 2) for w in winds]
            rows_area.append([s + 1, g + 1] + va)
            rows_crack.append([s + 1, g + 1] + vc)
    hdr = ["ShapeID", "AirtightnessID"] + ["Value%d" % n for n in range(1, len(winds) + 1)]
    write_table("すきま風_窓面積法", hdr, rows_area)
    write_table("すきま風_すきま長法", hdr, rows_crack)

    # door opening for heating: stack pressure at the door with the neutral
    # plane at half the building height, orifice flow while the door is open.
    door_area = 0.9 * 2.0
    cd = 0.6
    t_inside = 20.0
    open_seconds = [3.0, 5.0]
    rows = []
    for hid, h in enumerate([10.0, 20.0, 30.0], start=1):
        for dtid, dt in enumerate([10.0, 20.0, 30.0], start=1):
            dp = rho * 9.80665 * (h / 2.0) * dt / (273.15 + t_inside)
            q_open = cd * door_area * math.sqrt(2 * dp / rho) * 1000.0  # L/s while open
            for did, ts in enumerate(open_seconds, start=1):
                vals = [dec(q_open * ts * p / 3600.0, 0) for p in (100, 200, 300, 400)]
                rows.append([hid, dtid, did] + vals)
    write_table("すきま風_扉開閉法_暖房", ["hID", "DtID", "DoorID", "Value1", "Value2", "Value3", "Value4"], rows)
    # door opening for cooling: no public source; no rows.
    write_table("すきま風_扉開閉法_冷房", ["RoomTypeID", "Value1", "Value2"], [])

    # ------------------------------------------------------- occupant heat
    # (name, example, total W, sensible W at 26 degC) -- S-OC-1
    acts = [
        ("軽度", "劇場", 98, 64),
        ("軽作業", "学校", 116, 67),
        ("事務所業務", "事務所", 121, 68),
        ("立ったり座ったり歩いたり", "銀行", 139, 71),
        ("座業", "レストラン", 146, 79),
        ("着席作業", "工場の軽作業", 208, 87),
    ]
    breakpoints = {1: [22, 24, 26, 28], 2: [20, 22, 24, 26], 3: [18, 20, 22, 24]}
    header = ["ID", "Order", "Name", "Example"]
    for s in (1, 2, 3):
        header += ["SH%d%d" % (s, k) for k in range(1, 5)]
    for s in (1, 2, 3):
        header += ["LH%d%d" % (s, k) for k in range(1, 5)]
    rows = []
    for n, (name, ex, total, sh26) in enumerate(acts, start=1):
        slope = 4.0 * total / 119.0
        shs, lhs = [], []
        for s in (1, 2, 3):
            for t in breakpoints[s]:
                sh = min(total, max(0.0, sh26 - slope * (t - 26)))
                shs.append(dec(sh, 0))
                lhs.append(dec(total - float(dec(sh, 0)), 0))
        rows.append([n, n, name, ex] + shs + lhs)
    write_table("人体発生熱", header, rows)

    # ------------------------------------------------- unconditioned rooms
    coeff = [(1, "隣室温度差係数 0.3", 0.3), (2, "隣室温度差係数 0.5", 0.5), (3, "隣室温度差係数 0.7", 0.7)]
    rows = [[i, i, name, "(to-tr)*%s" % num(r), "(tr-to)*%s" % num(r)] for i, name, r in coeff]
    write_table("非空調室条件_隣室温度差係数", ["ID", "Order", "Name", "Expression1", "Expression2"], rows)
    temps = [(1, "冷蔵室 (5℃)", "5", "5", "5"), (2, "冷凍室 (-20℃)", "-20", "-20", "-20")]
    write_table("非空調室条件_隣室温度", ["ID", "Order", "Name", "AdjoiningRoomTemp1", "AdjoiningRoomTemp2",
                                   "AdjoiningRoomTemp3"], [list(t[:2]) + [t[1]] + list(t[2:]) for t in []] +
                [[t[0], t[0], t[1], t[2], t[3], t[4]] for t in temps])

    # ----------------------------------------------------- heat schedules
    # builelib ROOM_COND.csv pattern 1 (S-SC-5); hours 1..24.
    def rep(*parts):
        out = []
        for v, n in parts:
            out += [v] * n
        return out
    office_light = [0] * 8 + [1, 1, 1, 1, 0.5, 1, 1, 1, 1, 1, 1, 1, 0.8, 0, 0, 0]
    office_occ = [0] * 8 + [1, 1, 1, 1, 0.6, 1, 1, 1, 1, 1, 0.5, 0.3, 0.2, 0, 0, 0]
    office_eq = [0.25] * 8 + [1, 1, 1, 1, 0.8, 1, 1, 1, 1, 1, 1, 0.5, 0.5, 0.25, 0.25, 0.25]
    meeting = rep((0, 9), (1, 9), (0, 6))
    canteen_light = rep((0, 11), (1, 3), (0, 10))
    canteen_occ = rep((0, 11), (0.25, 1), (1, 1), (0.25, 1), (0, 10))
    monitor_occ = rep((0.5, 7), (1, 13), (0.5, 4))
    corridor = rep((0, 8), (1, 13), (0, 3))
    ward_light = rep((0, 7), (1, 14), (0, 3))
    all1 = [1] * 24
    schedules = [
        (1, "事務室", "省エネ基準 室使用条件 (事務室)", [office_light, office_occ, office_eq, office_eq]),
        (2, "会議室", "省エネ基準 室使用条件 (会議室)", [meeting, meeting, meeting, meeting]),
        (3, "社員食堂", "省エネ基準 室使用条件 (社員食堂)", [canteen_light, canteen_occ, canteen_light, canteen_light]),
        (4, "中央監視室", "省エネ基準 室使用条件 (中央監視室)", [all1, monitor_occ, all1, all1]),
        (5, "廊下", "省エネ基準 室使用条件 (廊下)", [corridor, corridor, corridor, corridor]),
        (6, "病室", "省エネ基準 室使用条件 (病室)", [ward_light, all1, ward_light, ward_light]),
    ]
    write_table("室内発熱スケジュール", ["ID", "Order", "Name", "Note"],
                [[i, i, name, note] for i, name, note, _ in schedules])
    rows = []
    for i, _, _, profiles in schedules:
        for dt, prof in enumerate(profiles, start=1):
            assert len(prof) == 24
            rows.append([i, dt] + [num(float(v)) for v in prof])
    write_table("室内発熱スケジュール詳細", ["ID", "DataType"] + ["Value%d" % h for h in range(1, 25)], rows)


def write_general_data(locs, site_means):
    """Defaults of a new document: the usual calculation hours and options,
    and the data sets of 13000 東京 (SOURCES.md). No weather district (item
    102): a document without one makes the design page apply the district
    used last (13000 on a fresh installation) and store that district's
    climate data as the document's own; a district given here would count as
    stored and leave the new document without climate data."""
    name, lat, lon = locs[TOKYO]
    site = str(TOKYO)
    items = [
        (103, name), (104, deg_to_dmm(lat)), (105, deg_to_dmm(lon)), (106, "0"),
        (201, "8,9,10,11,12,13,14,15,16,17,18"), (202, "8,9,10,11,12,13,14,15,16,17,18"),
        (203, "9,12,14,16"), (204, ""),
        (205, "1"), (206, "1"), (207, "0"), (208, "0"),
        (209, "0"), (210, "0"), (211, "0"), (212, ""), (213, ""),
        (214, "0"), (215, "0"), (216, "0"), (217, "0"), (218, ""),
        (302, "1"), (303, site), (304, site), (305, site), (306, site),
        (307, site), (308, site), (309, "0"),
        # ETD correction off; the site and the ETD city are the same, so the
        # August and October normals of both rows are the site's own
        (310, ""), (311, num(site_means[7])), (312, num(site_means[9])),
        (313, num(site_means[7])), (314, num(site_means[9])),
        (350, "1"), (351, name), (352, name), (353, name), (354, name), (355, name),
        (356, name), (357, ""),
        (401, "87"), (402, "1.0"), (403, ""),
        # print margins [mm]: 15 on every side, header and footer 8 from the
        # paper edge, so the 9-point header and the footer keep clear of the
        # sheet in both orientations
        (1005, "15"), (1006, "15"), (1007, "15"), (1008, "15"), (1009, "8"), (1010, "8"),
    ]
    write_table("一般データ", ["ID", "Value"], [[i, v] for i, v in items])


if __name__ == "__main__":
    main()
