"""Solar and thermal values of window glazings for the glass classes of the
master data (resources/master/SOURCES.md, table ガラス種別).

Python 3 standard library only; imported by gen_master.py.

A glazing is a list of panes from outside to inside and the gaps between
them. Each pane has its normal-incidence solar transmittance, its solar
reflectance on the outer (front) and the inner (back) side, the long-wave
emissivity of both sides and its thickness. The methods are those of
JIS R 3106 / ISO 9050 (solar heat gain coefficient: transmitted solar plus
the inward-flowing part of the solar absorbed in each pane) and
JIS R 3107 / ISO 10292 (thermal transmittance with radiative and convective
gap conductances), both with the surface coefficients of this master data:
outside 23 and inside 9 W/(m2 K).
"""

import math

SIGMA = 5.67e-8           # Stefan-Boltzmann constant [W/(m2 K4)]
H_OUT = 23.0              # outside surface coefficient [W/(m2 K)]
H_IN = 9.0                # inside surface coefficient [W/(m2 K)]
H_IN_CONVECTIVE = 4.0     # its convective part; the rest (5) is long-wave radiation
GLASS_CONDUCTIVITY = 1.0  # [W/(m K)]
ETA_REFERENCE = 0.88      # solar heat gain coefficient of 3 mm clear float (SC = 1, S-GL-1)

# Gap conditions and gas properties of ISO 10292 (S-GL-7): mean temperature
# 283 K, temperature difference 15 K across a gap; density [kg/m3],
# dynamic viscosity [kg/(m s)], conductivity [W/(m K)], specific heat
# [J/(kg K)] at 10 degC; Nusselt number of a vertical gap
# max(1, 0.035 (Gr Pr)^0.38).
GAP_MEAN_TEMPERATURE = 283.0
GAP_TEMPERATURE_DIFFERENCE = 15.0
GASES = {
    "air": (1.232, 1.761e-5, 2.496e-2, 1.008e3),
    "argon": (1.699, 2.164e-5, 1.684e-2, 0.519e3),
}

# Refractive index of soda-lime float glass; an uncoated surface reflects
# ((n - 1) / (n + 1))^2 at normal incidence.
GLASS_REFRACTIVE_INDEX = 1.52
UNCOATED_EMISSIVITY = 0.837


def pane(thickness, tau, rho_front, rho_back, eps_front, eps_back):
    return {"d": thickness, "tau": tau, "rf": rho_front, "rb": rho_back, "ef": eps_front, "eb": eps_back}


def reversed_pane(p):
    """The same pane turned round (its coating on the other side)."""
    return pane(p["d"], p["tau"], p["rb"], p["rf"], p["eb"], p["ef"])


def slab_pane(thickness, ti):
    """An uncoated pane of internal transmittance ti: two Fresnel surfaces
    with the multiple reflections inside the slab."""
    r = ((GLASS_REFRACTIVE_INDEX - 1) / (GLASS_REFRACTIVE_INDEX + 1)) ** 2
    tau = (1 - r) ** 2 * ti / (1 - r * r * ti * ti)
    rho = r + (1 - r) ** 2 * r * ti * ti / (1 - r * r * ti * ti)
    return pane(thickness, tau, rho, rho, UNCOATED_EMISSIVITY, UNCOATED_EMISSIVITY)


def clear_pane(thickness, shading_coefficient):
    """The uncoated pane whose single-glazing shading coefficient is the
    given one (its internal transmittance found by bisection)."""
    lo, hi = 0.0, 1.0
    for _ in range(200):
        mid = (lo + hi) / 2
        eta, _, _ = performance([slab_pane(thickness, mid)], [])
        if eta / ETA_REFERENCE < shading_coefficient:
            lo = mid
        else:
            hi = mid
    return slab_pane(thickness, (lo + hi) / 2)


def _solve(matrix, rhs):
    """Gaussian elimination with partial pivoting."""
    n = len(rhs)
    m = [row[:] + [b] for row, b in zip(matrix, rhs)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c and m[r][c] != 0.0:
                f = m[r][c] / m[c][c]
                m[r] = [a - f * b for a, b in zip(m[r], m[c])]
    return [m[i][n] / m[i][i] for i in range(n)]


def solar_fluxes(layers, from_outside=1.0, from_inside=0.0):
    """Net-radiation balance of a stack of layers at normal incidence.

    Returns (flux leaving into the room, flux leaving to outside, absorbed
    in each layer) for the given fluxes falling on the stack from outside
    and from the room."""
    n = len(layers)
    size = 2 * (n + 1)
    fwd = lambda k: k            # flux towards the room in space k (0 outside, n room)
    bwd = lambda k: n + 1 + k    # flux towards outside in space k
    a = [[0.0] * size for _ in range(size)]
    b = [0.0] * size
    a[0][fwd(0)] = 1.0
    b[0] = from_outside
    a[1][bwd(n)] = 1.0
    b[1] = from_inside
    row = 2
    for j, p in enumerate(layers, start=1):
        a[row][fwd(j)] = 1.0
        a[row][fwd(j - 1)] -= p["tau"]
        a[row][bwd(j)] -= p["rb"]
        row += 1
        a[row][bwd(j - 1)] = 1.0
        a[row][fwd(j - 1)] -= p["rf"]
        a[row][bwd(j)] -= p["tau"]
        row += 1
    x = _solve(a, b)
    absorbed = []
    for j, p in enumerate(layers, start=1):
        absorbed.append((1 - p["tau"] - p["rf"]) * x[fwd(j - 1)] + (1 - p["tau"] - p["rb"]) * x[bwd(j)])
    return x[fwd(n)], x[bwd(0)], absorbed


def gap_conductance(width, gas, eps1, eps2):
    """Radiative plus convective conductance of a gas gap [W/(m2 K)]."""
    density, viscosity, conductivity, heat = GASES[gas]
    tm = GAP_MEAN_TEMPERATURE
    h_r = 4 * SIGMA / (1 / eps1 + 1 / eps2 - 1) * tm ** 3
    grashof = 9.81 * width ** 3 * GAP_TEMPERATURE_DIFFERENCE * density ** 2 / (tm * viscosity ** 2)
    prandtl = viscosity * heat / conductivity
    nusselt = max(1.0, 0.035 * (grashof * prandtl) ** 0.38)
    return h_r + nusselt * conductivity / width


def resistances(panes, gaps):
    """Series resistances outside air → pane 1 → gap 1 → ... → room air."""
    r = [1 / H_OUT]
    for j, p in enumerate(panes):
        r.append(p["d"] / GLASS_CONDUCTIVITY)
        if j < len(gaps):
            width, gas = gaps[j]
            r.append(1 / gap_conductance(width, gas, p["eb"], panes[j + 1]["ef"]))
    r.append(1 / H_IN)
    return r


def inward_fractions(panes, gaps):
    """Share of the heat absorbed in each pane that flows into the room: the
    resistance from outside to the middle of the pane over the total."""
    r = resistances(panes, gaps)
    total = sum(r)
    return [(sum(r[:1 + 2 * j]) + r[1 + 2 * j] / 2) / total for j in range(len(panes))]


def performance(panes, gaps):
    """(solar heat gain coefficient, solar transmittance, U [W/(m2 K)])."""
    transmitted, _, absorbed = solar_fluxes(panes)
    fractions = inward_fractions(panes, gaps)
    eta = transmitted + sum(a * n for a, n in zip(absorbed, fractions))
    return eta, transmitted, 1 / sum(resistances(panes, gaps))


# ------------------------------------------------------------- blinds
# An interior venetian blind is a grey layer on the room side of the
# glazing with solar transmittance tau_b and reflectance rho_b (both sides).
# Solar light passes between glazing and blind any number of times. The
# heat absorbed in the blind reaches the room directly (both faces by
# convection, the room face by radiation) or by radiation to the glazing's
# inner surface, which passes it on to the room air by convection or
# through the glazing to outside.


def blind_inward_fraction(panes, gaps):
    h_c = H_IN_CONVECTIVE
    h_r = H_IN - H_IN_CONVECTIVE
    to_room = 2 * h_c + h_r
    surface_to_outside = 1 / sum(resistances(panes, gaps)[:-1])
    to_surface = h_r * (h_c + surface_to_outside) / (h_r + h_c + surface_to_outside)
    return (to_room + to_surface * h_c / (h_c + surface_to_outside)) / (to_room + to_surface)


def shading_coefficient_with_blind(panes, gaps, tau_b, rho_b):
    blind = pane(0.0, tau_b, rho_b, rho_b, UNCOATED_EMISSIVITY, UNCOATED_EMISSIVITY)
    transmitted, _, absorbed = solar_fluxes(panes + [blind])
    fractions = inward_fractions(panes, gaps)
    eta = (transmitted + sum(a * n for a, n in zip(absorbed, fractions))
           + absorbed[-1] * blind_inward_fraction(panes, gaps))
    return eta / ETA_REFERENCE


def fit_blind(cases):
    """(tau_b, rho_b), to 0.001, that reproduce the shading coefficients of
    the given (panes, gaps, SC with this blind) cases best (least squares):
    a search on a 0.01 grid, then on a 0.001 grid around its best point."""
    def error(tau_b, rho_b):
        return sum((shading_coefficient_with_blind(p, g, tau_b, rho_b) - sc) ** 2 for p, g, sc in cases)

    def search(taus, rhos):
        best = None
        for tau_b in taus:
            for rho_b in rhos:
                if 0.0 <= tau_b and 0.0 <= rho_b and tau_b + rho_b <= 1.0:
                    e = error(tau_b, rho_b)
                    if best is None or e < best[0]:
                        best = (e, tau_b, rho_b)
        return best

    _, t0, r0 = search([i / 100 for i in range(101)], [k / 100 for k in range(101)])
    _, tau_b, rho_b = search([round(t0 + i / 1000, 3) for i in range(-10, 11)],
                             [round(r0 + k / 1000, 3) for k in range(-10, 11)])
    return tau_b, rho_b


def u_with_blind(u, blind_resistance):
    return 1 / (1 / u + blind_resistance)
