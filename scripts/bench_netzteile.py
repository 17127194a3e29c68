#!/usr/bin/env python3
"""Files of many network parts through the program kalmor (its automation entry).

Per size N it writes a Graphikdatei of N network parts of one point each and, as the
peer, one of the same N points in a single part; every run is a fresh process (cold).
A run of the parts' file opens it (Datei > Öffnen until the map view is drawn: the step
and the drawing area's paint after it, where the build gives that line), shows
the part in the middle of the list (frmNetzteile: "Netzteil anzeigen"), unmarks it
("nicht plotten") and closes the file by opening a small one (the write-back); a run
of the peer opens and closes. It prints the medians, the ratio of the parts' open to
the peer's, and how each figure grows from one size to the next, per part added.

usage: bench_netzteile.py BUILD_DIR [--groessen 10000,40000,100000] [--laeufe 3]
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_e2e import programmlauf, schritt  # noqa: E402


def schreibe_netz(pfad, n, teile):
    """N points on a grid of 100 m; `teile`: each in a part of its own, else one part."""
    with open(pfad, "wb") as f:
        zeilen = ["VERFAHRENLEGENDE Viele Netzteile"]
        if not teile:
            zeilen.append("NETZTEIL Gesamtnetz")
        for i in range(n):
            if teile:
                zeilen.append(f"NETZTEIL Teil {i + 1}")
            r = 4480000.0 + 100.0 * (i % 400)
            h = 5600000.0 + 100.0 * (i // 400)
            zeilen.append(f"PUNKTSIGNATUR {r:.3f} {h:.3f} 1 0 1 P{i + 1}")
        f.write(("\r\n".join(zeilen) + "\r\n").encode("cp1252"))


def lauf(kalmor, ordner, datei, klein, teile):
    """One fresh program over a copy of the file; returns the blocks of `zeiten`."""
    def schritte(kopien, lauf, zeiten):
        zeilen = ["resize 1280 900", f"zeiten {zeiten}", f'openfile "{kopien[0]}"', "menu m_datei_beliebig",
                  f"zeiten {zeiten}"]
        if teile:
            zeilen += [f"select lst_netzteile {teile // 2}", "click cmd_anzeigen", f"zeiten {zeiten}",
                       "click cmd_nicht_plotten", f"zeiten {zeiten}"]
        return zeilen + [f'openfile "{kopien[1]}"', "menu m_datei_beliebig", f"zeiten {zeiten}"]
    return programmlauf(kalmor, ordner, [datei, klein], 8, schritte)


def figuren(bloecke, teile):
    oeffnen, schliessen = bloecke[0], bloecke[-1]
    f = {
        "open": schritt(oeffnen, "menu m_datei_beliebig", malen=True),
        "open cpu": schritt(oeffnen, "menu m_datei_beliebig", True, True),
        "first pass": oeffnen.get("Lies_Netzteile_und_Massstaebe", 0),
        "maxima": oeffnen.get("Ermittle_Maxima", 0),
        "part load": oeffnen.get("Lade_Netzteilinhalt", 0),
        "close": schliessen.get("Schreibe_Netzteildaten", 0) + schliessen.get("Schreibe_Datei_und_Schliesse", 0),
    }
    if teile:
        f["switch"] = schritt(bloecke[1], "click cmd_anzeigen", malen=True)
        f["mark"] = schritt(bloecke[2], "click cmd_nicht_plotten")
    return f


def main():
    a = argparse.ArgumentParser()
    a.add_argument("build")
    a.add_argument("--groessen", default="10000,40000,100000")
    a.add_argument("--laeufe", type=int, default=3)
    args = a.parse_args()
    kalmor = os.path.join(os.path.abspath(args.build), "bin", "kalmor")
    groessen = [int(g) for g in args.groessen.split(",")]
    ordner = tempfile.mkdtemp(prefix="kalmor_bench_netzteile_")
    klein = os.path.join(ordner, "ka_klein.dat")
    schreibe_netz(klein, 1, True)
    ergebnis = {}
    try:
        for n in groessen:
            datei_teile = os.path.join(ordner, f"ka_teile_{n}.dat")
            datei_peer = os.path.join(ordner, f"ka_peer_{n}.dat")
            schreibe_netz(datei_teile, n, True)
            schreibe_netz(datei_peer, n, False)
            laeufe = [figuren(lauf(kalmor, ordner, datei_teile, klein, n), n) for _ in range(args.laeufe)]
            peer = [figuren(lauf(kalmor, ordner, datei_peer, klein, 0), 0) for _ in range(args.laeufe)]
            t = {k: statistics.median(l[k] for l in laeufe) for k in laeufe[0]}
            p = {k: statistics.median(l[k] for l in peer) for k in peer[0]}
            ergebnis[n] = (t, p)
            mb = os.path.getsize(datei_teile) / 1e6
            print(f"== {n} network parts of one point ({mb:.1f} MB), cold, median of {args.laeufe} fresh processes")
            print(f"  open to the drawn map view   {t['open']:8.3f} s  processor {t['open cpu']:7.3f} s  (first pass "
                  f"{t['first pass']:.3f}, maxima {t['maxima']:.3f}, part load {t['part load']:.3f})")
            print(f"  peer: {n} points in one part {p['open']:8.3f} s  processor {p['open cpu']:7.3f} s  (first pass "
                  f"{p['first pass']:.3f}, maxima {p['maxima']:.3f}, part load {p['part load']:.3f})")
            print(f"  ratio parts / peer           {t['open'] / p['open']:8.2f}    processor "
                  f"{t['open cpu'] / p['open cpu']:.2f}")
            print(f"  switch to part {n // 2 + 1:<13} {t['switch']:8.3f} s  (write-back of the part left and load)")
            print(f"  nicht plotten                {t['mark']:8.3f} s")
            print(f"  close (write-back)           {t['close']:8.3f} s  peer {p['close']:.3f} s")
            sys.stdout.flush()
        for a_n, b_n in zip(groessen, groessen[1:]):
            print(f"== growth from {a_n} to {b_n} parts, per part added (peer: per point added)")
            for k in ("open", "open cpu", "first pass", "switch", "close"):
                ta, tb = ergebnis[a_n][0][k], ergebnis[b_n][0][k]
                d = (tb - ta) / (b_n - a_n) * 1e6
                zeile = f"  {k:11s} {d:8.2f} us/part   ({ta:.3f} s -> {tb:.3f} s)"
                if k in ergebnis[a_n][1]:
                    pa, pb = ergebnis[a_n][1][k], ergebnis[b_n][1][k]
                    zeile += f"   peer {(pb - pa) / (b_n - a_n) * 1e6:8.2f} us/point"
                print(zeile)
    finally:
        shutil.rmtree(ordner, ignore_errors=True)


if __name__ == "__main__":
    main()
