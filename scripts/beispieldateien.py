#!/usr/bin/env python3
"""Writes the sample Graphikdateien of examples/ (Windows-1252, CR LF).

ka_beispiel.dat: two network parts "Nord" and "Süd" that use every record
kind; the tests of the readers check it against tables worked out by hand,
so the special records below must not change without the tests.
ka_netz.dat: a larger network of a few hundred points (seeded, so the file
is the same on every run) for the drawing and plotting layers.

Usage: scripts/beispieldateien.py [target folder, default examples/]
"""
import math
import os
import random
import sys


def schreibe(pfad, zeilen):
    with open(pfad, "wb") as f:
        for z in zeilen:
            f.write(z.encode("cp1252") + b"\r\n")


def psig(r, h, s1, s2, kennung, label, rechts=0.0, hoch=0.0):
    return 'Punktsignatur %13.3f%13.3f%2d%2d %d "%s"%10.1f%10.1f' % (r, h, s1, s2, kennung, label, rechts, hoch)


def raster(r0, h0, nx, ny, abstand, erste_nummer, seed):
    """Points on a loose grid: (number, R, H, signature 1, signature 2)."""
    rnd = random.Random(seed)
    punkte = []
    nummer = erste_nummer
    for j in range(ny):
        for i in range(nx):
            r = round(r0 + i * abstand + rnd.uniform(-60, 60), 3)
            h = round(h0 + j * abstand + rnd.uniform(-60, 60), 3)
            s1, s2 = rnd.choice([(1, 0), (1, 1), (1, 2), (1, 3), (4, 0)])
            punkte.append((str(nummer), r, h, s1, s2))
            nummer += 1
    return punkte


def beobachtungen(punkte, nx, rnd, hoehen=False):
    """Distances and directions between grid neighbours (east and north)."""
    zeilen = []
    for k, (_, r, h, _, _) in enumerate(punkte):
        for nb in (k + 1 if (k + 1) % nx else None, k + nx if k + nx < len(punkte) else None):
            if nb is None:
                continue
            _, r2, h2, _, _ = punkte[nb]
            ev, nv, ep = rnd.uniform(0.1, 0.9), rnd.uniform(0.2, 3.5), rnd.uniform(0.1, 2.0)
            art = ("H\u00d6HENUNTERSCHIED", "ZENITWINKEL") if hoehen else ("DISTANZ", "RICHTUNG")
            zeilen.append("%s %.3f %.3f %.3f %.3f %.2f %.2f %.2f" % (art[0], r, h, r2, h2, ev, nv, ep))
            zeilen.append("%s %.3f %.3f %.3f %.3f %.2f %.2f %.2f" % (art[1], r2, h2, r, h, ev, nv, ep))
    return zeilen


def ka_beispiel():
    z = []
    z.append("VerfahrenLegende Netzausgleichung Musterstadt, Epochen 2024 bis 2026")
    z.append("Ma\u00dfstabVektoren       2       0       5       1       1       1")
    z.append("Titel1 wird nie gelesen")
    z.append("KOMMENTAR Ausgleichung vom 12.12.2026, Programmlauf 7")

    # ---------------------------------------------------------------- Nord
    z.append("Netzteil Nord")
    z.append("Ma\u00dfstabGrundriss 2500    3511800.000    5713800.000    22 1     2     3")
    z.append("Titel2 Lagenetz Nord")
    z.append("Titel3 Epochen 2024 - 2026")
    z.append("Objekte 1 1 3 0 1 1 3 1 1 1 1 1 1    3 1")
    z.append(psig(3512000.000, 5714000.000, 0, 0, 1, "TP 3512/1"))
    z.append(psig(3512250.125, 5714000.500, 1, 0, 1, "101", 50.0, -120.0))
    z.append(psig(3512500.250, 5714001.000, 1, 2, 0, "102"))
    z.append(psig(3512750.375, 5714001.500, 1, 5, 1, "103"))
    z.append(psig(3513000.500, 5714002.000, 2, 0, 1, "104"))
    nord = raster(3512000.0, 5714500.0, 5, 5, 250.0, 105, 1)
    for nr, r, h, s1, s2 in nord:
        z.append(psig(r, h, s1, s2, 1, nr))
    z.append("NumbezOffset L 3512    3512100.000    5714900.000")
    z.append("NumbezOffset 3512-NW    3511900.000    5714950.000")
    # observations between the special points
    z.append("DISTANZ 3512000.000 5714000.000 3512250.125 5714000.500 0.62 1.85 0.40")
    z.append("RICHTUNG 3512250.125 5714000.500 3512000.000 5714000.000 0.35 2.10 0.80")
    z.append("RICHTUNG 3512000.000 5714000.000 3512250.125 5714000.500 0.71 0.95 0.20")
    z.append("GPS-STRECKE 3512250.125 5714000.500 3512500.250 5714001.000 0.55 1,25")
    z.append("GPS-RICHTUNG 3512500.250 5714001.000 3512250.125 5714000.500 0.48 3.10 1.10")
    z.append('ORIENTIERUNGSRICHTUNG 3512000.000 5714000.000 3518400.000 5719100.000 "Kirchturm St. Marien"')
    z.append("ORIENTIERUNGSRICHTUNG 3512750.375 5714001.500 3509000.000 5716000.000")
    z.append("DISTANZ 3512750.375 5714001.500 3509000.000 5716000.000 0.90 0.50 0.10")
    z.append("ZENITWINKEL 3512000.000 5714000.000 3512250.125 5714000.500 0.44 1.20 0.30")
    z.append("H\u00d6HENUNTERSCHIED 3512250.125 5714000.500 3512500.250 5714001.000 0.66 0.70 0.25")
    z.append("GPS-H\u00d6HENUNTERSCHIED 3512500.250 5714001.000 3512750.375 5714001.500 0.52 1.60 0.90")
    z.append("GPS-RAUMVEKTOR 3513000.500 5714002.000 3512750.375 5714001.500 "
             "0.81 0.60 0.21 0.45 2.20 0.70 0.92 0.30 0.15")
    z.extend(beobachtungen(nord, 5, random.Random(2)))
    # point results: a position change over three epochs, a height change
    # over two, one record of every other kind
    z.append('LAGE\u00c4NDERUNG 3512250.125 5714000.500 1.0 2.0 1 "2024"')
    z.append('N\u00c4CHSTEEPOCHE 0.5 -0.5 "2025"')
    z.append('N\u00c4CHSTEEPOCHE 0.5 0.5 "2026" 20.0 30.0')
    z.append('H\u00d6HEN\u00c4NDERUNG 3512500.250 5714001.000 -0.8 0 "2024"')
    z.append('N\u00c4CHSTEEPOCHE -0.4 "2025"')
    z.append("LAGERESTKLAFFUNGEN 3512750.375 5714001.500 0.3 -0.4 1 0.8 1.2 0.6 0.9")
    z.append("H\u00d6HENRESTKLAFFUNGEN 3513000.500 5714002.000 -0.6 0")
    z.append("LAGEFEHLERELLIPSE 3512000.000 5714000.000 1.2 0.7 35.5")
    z.append("H\u00d6HENFEHLER 3512000.000 5714000.000 0.9")

    # ----------------------------------------------------------------- Süd
    z.append("Netzteil S\u00fcd")
    z.append("Ma\u00dfstabGrundriss 1000")
    z.append("Titel2 H\u00f6hennetz S\u00fcd")
    z.append("Objekte 1 0 4 1 2 0 5 2 1 2 1 1 1 3 0")
    z.append(psig(3512100.000, 5705000.000, 0, 0, 1, "TP 3512/7"))
    z.append(psig(3512400.000, 5705100.000, 1, 1, 1, "201"))
    z.append(psig(3512700.000, 5705200.000, 1, 3, 1, "202"))
    sued = raster(3512000.0, 5705500.0, 5, 5, 200.0, 203, 3)
    for nr, r, h, s1, s2 in sued:
        z.append(psig(r, h, s1, s2, 1, nr))
    z.append("H\u00d6HENUNTERSCHIED 3512100.000 5705000.000 3512400.000 5705100.000 0.58 1.10 0.70")
    z.append("ZENITWINKEL 3512400.000 5705100.000 3512100.000 5705000.000 0.61 0.90 0.40")
    z.append("GPS-H\u00d6HENUNTERSCHIED 3512400.000 5705100.000 3512700.000 5705200.000 0.77 0.40 0.20")
    z.extend(beobachtungen(sued, 5, random.Random(4), hoehen=True))
    z.append('LAGE\u00c4NDERUNG 3512700.000 5705200.000 3.0 -4.0 0 "2024"')
    z.append("LAGERESTKLAFFUNGEN 3512400.000 5705100.000 -0.2 0.1 1 0.9 0.4 0.3 2.6")
    z.append('N\u00c4CHSTEEPOCHE 3.0 0.0 "2025"')
    z.append("LAGERESTKLAFFUNGEN 3512100.000 5705000.000 0.1 0.1 0")
    z.append("LAGERESTKLAFFUNGEN 3511950.000 5704950.000 0.2 0.2 11 0.2 4.0 0.8 1.5")
    z.append("H\u00d6HENRESTKLAFFUNGEN 3512700.000 5705200.000 0.45 1 0.7 1.9")
    z.append("LAGEFEHLERELLIPSE 3512400.000 5705100.000 0.9 0.4 120.0")
    z.append("H\u00d6HENFEHLER 3512400.000 5705100.000 -1.1")
    return z


def ka_netz():
    """A network of three parts of realistic size in zone 4."""
    rnd = random.Random(7)
    z = ["VerfahrenLegende Kontrollmessung Talsperre Elbingen 2026",
         "Ma\u00dfstabVektoren     1     1     2     1     1     1"]
    teile = [("Hauptnetz", 4487000.0, 5621000.0, 14, 12, 300.0, 1001),
             ("Sperrmauer", 4489500.0, 5624800.0, 10, 8, 60.0, 2001),
             ("Hangrutschung Ost", 4491200.0, 5622100.0, 9, 7, 80.0, 3001)]
    for name, r0, h0, nx, ny, abstand, erste in teile:
        z.append("Netzteil " + name)
        z.append("Titel2 " + name)
        punkte = raster(r0, h0, nx, ny, abstand, erste, rnd.randrange(1 << 30))
        for nr, r, h, s1, s2 in punkte:
            z.append(psig(r, h, s1, s2, 1, nr))
        z.extend(beobachtungen(punkte, nx, rnd))
        z.extend(beobachtungen(punkte, nx, rnd, hoehen=True))
        for k, (nr, r, h, _, _) in enumerate(punkte):
            if k % 3 == 0:
                z.append("GPS-RAUMVEKTOR %.3f %.3f %.3f %.3f %s" % (
                    r, h, punkte[(k + 7) % len(punkte)][1], punkte[(k + 7) % len(punkte)][2],
                    " ".join("%.2f" % rnd.uniform(0.1, 2.5) for _ in range(9))))
        for k, (nr, r, h, _, _) in enumerate(punkte):
            ap = 1 if k % 5 == 0 else 0
            dr, dh = rnd.gauss(0, 0.8), rnd.gauss(0, 0.8)
            z.append('LAGE\u00c4NDERUNG %.3f %.3f %.2f %.2f %d "2024"' % (r, h, dr, dh, ap))
            z.append('N\u00c4CHSTEEPOCHE %.2f %.2f "2025"' % (rnd.gauss(0, 0.3), rnd.gauss(0, 0.3)))
            z.append('H\u00d6HEN\u00c4NDERUNG %.3f %.3f %.2f %d "2024"' % (r, h, rnd.gauss(0, 1.0), ap))
            z.append("LAGERESTKLAFFUNGEN %.3f %.3f %.2f %.2f %d %.2f %.2f %.2f %.2f" % (
                r, h, rnd.gauss(0, 0.5), rnd.gauss(0, 0.5), ap, rnd.uniform(0.1, 0.9), rnd.uniform(0.1, 3),
                rnd.uniform(0.1, 0.9), rnd.uniform(0.1, 3)))
            z.append("H\u00d6HENRESTKLAFFUNGEN %.3f %.3f %.2f %d %.2f %.2f" % (
                r, h, rnd.gauss(0, 0.5), ap, rnd.uniform(0.1, 0.9), rnd.uniform(0.1, 3)))
            a = abs(rnd.gauss(1.0, 0.4)) + 0.1
            z.append("LAGEFEHLERELLIPSE %.3f %.3f %.2f %.2f %.1f" % (r, h, a, a * rnd.uniform(0.3, 1), rnd.uniform(0, 400)))
            z.append("H\u00d6HENFEHLER %.3f %.3f %.2f" % (r, h, abs(rnd.gauss(1.0, 0.3))))
    return z


def main():
    ziel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "examples")
    schreibe(os.path.join(ziel, "ka_beispiel.dat"), ka_beispiel())
    schreibe(os.path.join(ziel, "ka_netz.dat"), ka_netz())


if __name__ == "__main__":
    main()
