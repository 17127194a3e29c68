#!/usr/bin/env python3
"""End-to-end figures of the program kalmor through its automation entry.

Every run is a fresh process (cold: no tables, caches or label measures of an earlier
open) on a generated network of bench/benchnetz.h, which the program opens through
Datei > Öffnen. The script of a run opens the file, saves a snapshot (one full repaint
with every label), switches "Plotmodus ein", saves a snapshot of the plot view and
prints the current part into a virtual PDF printer (600 dpi); the step `zeiten` after
each step gives its seconds, the core's phases and the peak memory.

Two networks of each size: the light one (point labels, changes, two observation kinds;
printed on A3) and the heavy one (point, epoch and distant-target labels, two title
lines, four plan observation kinds with GPS and test colours, and every result and
observation record in the file; printed on A4, so many more sheets). Their runs take
turns, so a machine that gets busier slows both alike.

A step that draws is followed by the drawing area's paint, which finishes the picture's
painter bands and paints the labels: `zeiten` gives it a line of its own ("Malen"), and
the figures of the open and of the plot view are the step plus its paint, until the drawing
area shows the result (a build from before that line gives the step alone, and says so).

Per size and network it prints the median of the runs of: the open (read: first pass
and maxima, part load, layers: the window's drawing, paint: the drawing area's, its
snapshot: a full repaint with every label into a picture), the peak
memory after the open, the plot view, the print of the file without a plan scale (the
automatic scale: one sheet or few) and the print at a fixed plan scale (all sheets),
with the QPdfWriter peer of that print (plotten_bench --peer) and their ratios; then
the heavy network's figures as multiples of the light one's, and how each figure grows
from one size to the next, per point.

At the end it prints how the print at the fixed plan scale grows from 100 000 to 300 000
points (processor time; linear would be 3x, the bound is 3.3x) and the ratio of that print
to its peer at 300 000 points on the heavy network (bound 1.5), each beside its bound.

With --basis BUILD_DIR every round also prints the fixed-scale file with the program of that
other build, right before or after this build's run (the order alternating from round to
round), and the figures of the two builds stand side by side with the median of the
pairwise ratios of their processor times.

With --nur-massstab only the files at the fixed plan scale are run (their open, plot view and
print stand for both files).

Beside the open with glibc's plain allocator it prints the open with glibc's heap on huge
pages (GLIBC_TUNABLES=glibc.malloc.hugetlb=1), from runs of their own taking turns with the
others: the layout of what the open builds should make that setting matter little.

With --gegen OTHER_BUILD_DIR it runs this build (A) against the other one (B), each with and
without hugetlb=1 (--ohne-hugetlb: plain only), a fresh process each, in rounds run forwards and
backwards in turn. Every run opens the file (to the drawn map view), saves a snapshot, switches
the plot view on, saves a snapshot and zooms it (the toolbar's magnifier, then a snapshot).
Per network and size it prints for the open, the plot view and the zoom the step, its paint and
both together, and each snapshot, the medians of wall time and processor time (user + system of
all threads) side by side, and the medians of each round's ratio to B with the plain allocator,
with the machine and the load average over the rounds beside them; a build without the paint
line shows "-" there, and its paint falls outside every line: the whole process's processor
time and what of it no line holds show where it went. Per variant it prints the open's step,
its paint and the peak memory. --last N starts N busy processes for the series (a loaded
machine made on purpose) and ends them after it.

usage: bench_e2e.py BUILD_DIR [--groessen 10000,100000,300000] [--laeufe 3]
                               [--massstab 10000] [--netze leicht,schwer] [--basis BUILD_DIR]
                               [--nur-massstab] [--gegen OTHER_BUILD_DIR [--ohne-hugetlb] [--last N]]
"""
import argparse
import multiprocessing
import os
import platform
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


# The start-up box of normal mode is modal: the automation reaches the main window once it is closed.
STARTBOX_ZU = ["click chk_bestaetigen", "click frmLogo.cmd_ok"]

# glibc's heap on transparent huge pages where the system allows them on request.
HUGETLB = {"GLIBC_TUNABLES": "glibc.malloc.hugetlb=1"}


def programmlauf(kalmor, ordner, dateien, papier, schritte, umgebung=None, prozess=None):
    """One fresh program in a folder of its own with copies of the files, a settings folder
    and a virtual PDF printer of the paper size.
    `schritte(kopien, lauf, zeiten)` gives the automation lines, run once the start-up box is
    closed (as a user closes it: its check box cleared, then OK); the run ends with `quit`.
    Returns the blocks of `zeiten` after the start-up; `prozess`, a dict, receives the whole
    process's wall and processor seconds ("wall", "cpu") and those of every block's lines
    ("lines", "lines cpu"; the start-up's block included)."""
    lauf = tempfile.mkdtemp(dir=ordner)
    kopien = []
    for datei in dateien:
        kopien.append(os.path.join(lauf, os.path.basename(datei)))
        shutil.copyfile(datei, kopien[-1])
    for unter in ("home", "config", "windows"):
        os.makedirs(os.path.join(lauf, unter))
    with open(os.path.join(lauf, "drucker.ini"), "w") as f:
        f.write(f"[Drucker]\nName=PDF Benchmark\nDatei=plot.pdf\nPapier={papier}\nAufloesung=600\nStandard=1\n")
    zeiten = os.path.join(lauf, "zeiten.txt")
    skript = os.path.join(lauf, "skript.txt")
    with open(skript, "w", encoding="utf-8") as f:
        f.write("\n".join(STARTBOX_ZU + schritte(kopien, lauf, zeiten) + ["quit"]) + "\n")
    env = dict(os.environ)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "HOME": os.path.join(lauf, "home"),
        "XDG_CONFIG_HOME": os.path.join(lauf, "config"),
        "XDG_RUNTIME_DIR": lauf,
        "KALMOR_WINDOWSORDNER": os.path.join(lauf, "windows"),
        "KALMOR_AUTOMATION": skript,
        "KALMOR_DRUCKER": os.path.join(lauf, "drucker.ini"),
    })
    env.update(umgebung or {})
    vorher, anfang = resource.getrusage(resource.RUSAGE_CHILDREN), time.monotonic()
    p = subprocess.run([kalmor], env=env, cwd=lauf, capture_output=True, text=True, timeout=3600)
    wand, nachher = time.monotonic() - anfang, resource.getrusage(resource.RUSAGE_CHILDREN)
    if p.returncode != 0:
        sys.exit(f"kalmor failed ({p.returncode}) on {dateien[0]}:\n{p.stderr}")
    bloecke = lies_zeiten(zeiten)
    if prozess is not None:
        prozess["wall"] = wand
        prozess["cpu"] = (nachher.ru_utime + nachher.ru_stime) - (vorher.ru_utime + vorher.ru_stime)
        zeilen = [z for b in bloecke for art in ("Schritt", "Malen") for z in b[art]]
        prozess["lines"] = sum(s for _, s, _ in zeilen)
        prozess["lines cpu"] = sum(c for _, _, c in zeilen)
    shutil.rmtree(lauf, ignore_errors=True)
    return bloecke[1:]  # the first block is the start-up


def lies_zeiten(pfad):
    """The blocks of `zeiten`: a list of dicts, one per block, steps under 'Schritt', the
    drawing area's paints that followed them under 'Malen' (text, wall s, processor s)."""
    bloecke = []
    with open(pfad, encoding="utf-8") as f:
        block = {"Schritt": [], "Malen": []}
        for zeile in f:
            zeile = zeile.rstrip("\n")
            if "=" not in zeile:
                continue
            key, wert = zeile.split("=", 1)
            if key in ("Schritt", "Malen"):
                sekunden, prozessor, text = wert.split(" ", 2)
                block[key].append((text, float(sekunden), float(prozessor)))
            elif key == "Spitzenspeicher_MB":
                block[key] = float(wert)
                bloecke.append(block)
                block = {"Schritt": [], "Malen": []}
            else:
                block[key] = float(wert)
    return bloecke


def schritt(block, anfang, prozessor=False, malen=False):
    """The seconds of the block's steps whose line starts so; with `malen`, those of the
    paints that followed them as well."""
    arten = ("Schritt", "Malen") if malen else ("Schritt",)
    return sum(c if prozessor else s for art in arten for text, s, c in block[art] if text.startswith(anfang))


def malt(bloecke):
    """Whether the build gives the paint's line (builds before it gave the step alone)."""
    return any(b["Malen"] for b in bloecke)


def zeitfiguren(f, name, block, anfang, mit_malen):
    """Under `name` the step, under `name paint` its paint and under `name + paint` both, each
    wall and processor (`... cpu`); the paint's figures None where the build gives no paint line."""
    for cpu in ("", " cpu"):
        f[name + cpu] = schritt(block, anfang, bool(cpu))
        f[name + " paint" + cpu] = schritt(block, anfang, bool(cpu), True) - f[name + cpu] if mit_malen else None
        f[name + " + paint" + cpu] = f[name + cpu] + f[name + " paint" + cpu] if mit_malen else None


def oeffnen_schritte(kopien, lauf, zeiten):
    """The automation lines that open the file to the drawn map view and repaint it, each timed."""
    return ["resize 1280 900", f"zeiten {zeiten}", f'openfile "{kopien[0]}"', "menu m_datei_beliebig",
            f"zeiten {zeiten}", f"snapshot {os.path.join(lauf, 'karte.png')}", f"zeiten {zeiten}"]


class Umgebung:
    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.kalmor = os.path.join(self.build, "bin", "kalmor")
        self.benchnetz = os.path.join(self.build, "bin", "benchnetz")
        self.plotten = os.path.join(self.build, "bin", "plotten_bench")
        self.ordner = tempfile.mkdtemp(prefix="kalmor_bench_e2e_")

    def netz(self, art, punkte, massstab):
        name = f"ka_{art}_{punkte}" + (f"_{massstab}" if massstab else "") + ".dat"
        pfad = os.path.join(self.ordner, name)
        if not os.path.exists(pfad):
            subprocess.run([self.benchnetz, pfad, str(punkte), str(massstab or 0), art], check=True)
        return pfad

    def lauf(self, datei, papier, drucken=True, umgebung=None, kalmor=None):
        """One fresh program: open, snapshot, plot view, snapshot, print. Returns the blocks."""
        def schritte(kopien, lauf, zeiten):
            zeilen = [
                "resize 1280 900",
                f"zeiten {zeiten}",
                f'openfile "{kopien[0]}"',
                "menu m_datei_beliebig",
                f"zeiten {zeiten}",
                f"snapshot {os.path.join(lauf, 'karte.png')}",
                f"zeiten {zeiten}",
                "menu m_plotten_ein",
                f"zeiten {zeiten}",
                f"snapshot {os.path.join(lauf, 'plot.png')}",
                f"zeiten {zeiten}",
            ]
            if drucken:
                zeilen += ["menu m_plotten_aktuell", f"zeiten {zeiten}"]
            return zeilen
        return programmlauf(kalmor or self.kalmor, self.ordner, [datei], papier, schritte, umgebung)

    def oeffnen(self, datei, papier, umgebung=None, kalmor=None):
        """One fresh program that opens the file and saves a snapshot: the open (its step and paint),
        open cpu, the snapshot's processor time and peak MB."""
        bloecke = programmlauf(kalmor or self.kalmor, self.ordner, [datei], papier, oeffnen_schritte, umgebung)
        oeffnen, karte = bloecke[:2]
        return {"open": schritt(oeffnen, "menu m_datei_beliebig", malen=True),
                "open cpu": schritt(oeffnen, "menu m_datei_beliebig", True, True),
                "repaint cpu": schritt(karte, "snapshot", True),
                "peak MB": oeffnen["Spitzenspeicher_MB"]}

    def ansichten(self, datei, papier, umgebung=None, kalmor=None):
        """One fresh program that opens the file, saves a snapshot, switches the plot view on, saves a
        snapshot and zooms it: wall and processor seconds of each step and of its paint (see
        zeitfiguren), the whole process's and the peak memory after the open."""
        def schritte(kopien, lauf, zeiten):
            zeilen = oeffnen_schritte(kopien, lauf, zeiten)
            for s in ("menu m_plotten_ein", f"snapshot {os.path.join(lauf, 'plot.png')}", "toolbar lupe_plus",
                      f"snapshot {os.path.join(lauf, 'lupe.png')}"):
                zeilen += [s, f"zeiten {zeiten}"]
            return zeilen
        prozess = {}
        bloecke = programmlauf(kalmor or self.kalmor, self.ordner, [datei], papier, schritte, umgebung, prozess)
        oeffnen, karte, plot, plotbild, lupe, lupenbild = bloecke[:6]
        f = {"peak MB": oeffnen["Spitzenspeicher_MB"], "process": prozess["wall"], "process cpu": prozess["cpu"],
             "no line": prozess["wall"] - prozess["lines"], "no line cpu": prozess["cpu"] - prozess["lines cpu"]}
        for name, block, anfang in (("open", oeffnen, "menu m_datei_beliebig"), ("map repaint", karte, "snapshot"),
                                    ("plot view", plot, "menu m_plotten_ein"), ("plot repaint", plotbild, "snapshot"),
                                    ("zoom", lupe, "toolbar lupe_plus"), ("zoom repaint", lupenbild, "snapshot")):
            zeitfiguren(f, name, block, anfang, malt(bloecke))
        return f

    def peer(self, datei, papier):
        """Wall-clock and processor seconds of the QPdfWriter peer of the print of the file."""
        p = subprocess.run([self.plotten, "--peer", datei, str(papier)], capture_output=True, text=True, check=True,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), timeout=3600)
        wand, prozessor = p.stdout.strip().splitlines()[-1].split()
        return float(wand), float(prozessor)


def figuren(bloecke):
    """The open and the plot view are the step and its paint (the step alone for a build without the
    paint's line, f["paint"] False); the print is the step alone, as builds before the line gave it."""
    oeffnen, karte, plotansicht, plotbild = bloecke[:4]
    lesen = oeffnen.get("Lies_Netzteile_und_Massstaebe", 0) + oeffnen.get("Ermittle_Maxima", 0)
    laden = oeffnen.get("Lade_Netzteilinhalt", 0)
    schritt_oeffnen = schritt(oeffnen, "menu m_datei_beliebig")
    f = {
        "paint": malt(bloecke),
        "read": lesen,
        "part load": laden,
        "layers": schritt_oeffnen - lesen - laden,
        "open": schritt(oeffnen, "menu m_datei_beliebig", malen=True),
        "open paint": schritt(oeffnen, "menu m_datei_beliebig", malen=True) - schritt_oeffnen,
        "repaint": schritt(karte, "snapshot"),
        "peak MB": oeffnen["Spitzenspeicher_MB"],
        "plot view": schritt(plotansicht, "menu m_plotten_ein", malen=True),
        "plot view paint": schritt(plotansicht, "menu m_plotten_ein", malen=True) - schritt(plotansicht,
                                                                                             "menu m_plotten_ein"),
        "plot repaint": schritt(plotbild, "snapshot"),
    }
    # Processor seconds beside the wall clock: a machine shared with other work
    # stretches the wall clock, not these.
    f["open cpu"] = schritt(oeffnen, "menu m_datei_beliebig", True, True)
    f["repaint cpu"] = schritt(karte, "snapshot", True)
    f["plot view cpu"] = schritt(plotansicht, "menu m_plotten_ein", True, True)
    if len(bloecke) > 4:
        f["print"] = schritt(bloecke[4], "menu m_plotten_aktuell")
        f["print cpu"] = schritt(bloecke[4], "menu m_plotten_aktuell", True)
    return f


def median(laeufe, key):
    """The median of the runs' figure; None where a run has none (a build without the paint's line)."""
    werte = [l[key] for l in laeufe]
    return None if None in werte else statistics.median(werte)


def quotient(a, b, key):
    """The median of the rounds' ratios of runs a to runs b; None where one of them has no figure."""
    if any(x[key] is None or y[key] is None for x, y in zip(a, b)):
        return None
    return statistics.median(x[key] / y[key] for x, y in zip(a, b))


# The two networks: benchnetz kind, name in the output, paper code of the virtual printer.
NETZE = {
    "leicht": ("light network (point labels, changes, two observation kinds; A3)", 8),
    "schwer": ("heavy network (every label kind, four observation kinds with GPS, test colours; A4)", 9),
}


def zeige(n, datei, laeufe, titel, r, massstab, automatisch=True):
    mb = os.path.getsize(datei) / 1e6
    print(f"== {n} points, {titel}, {mb:.0f} MB, cold, median of {laeufe} fresh processes")
    malen = f"paint {r['open paint']:.3f}" if r["paint"] else "no paint line: the step alone"
    print(f"  open to the drawn map view   {r['open']:8.3f} s  processor {r['open cpu']:7.3f} s  (read "
          f"{r['read']:.3f}, part load {r['part load']:.3f}, layers {r['layers']:.3f}, {malen}; its snapshot "
          f"{r['repaint']:.3f})")
    h = r["hugetlb"]
    if h:
        print(f"  the same open, glibc hugetlb=1 {h['open']:6.3f} s  processor {h['open cpu']:7.3f} s  peak "
              f"{h['peak MB']:.0f} MB  (processor / plain {h['open cpu'] / r['open cpu']:.2f})")
    print(f"  one full repaint (snapshot)  {r['repaint']:8.3f} s  processor {r['repaint cpu']:7.3f} s")
    print(f"  peak memory after the open   {r['peak MB']:8.0f} MB")
    malen = f"paint {r['plot view paint']:.3f} s, " if r["paint"] else ""
    print(f"  Plotmodus ein                {r['plot view']:8.3f} s  processor {r['plot view cpu']:7.3f} s  "
          f"({malen}its snapshot {r['plot repaint']:.3f} s)")
    if automatisch:
        print(f"  print, automatic plan scale  {r['print']:8.3f} s  processor {r['print cpu']:7.3f} s")
        print(f"  print at 1:{massstab:<6}          {r['print fixed']:8.3f} s  processor "
              f"{r['print fixed cpu']:7.3f} s  ratio to the automatic scale {r['print fixed'] / r['print']:.2f} "
              f"(processor {r['print fixed cpu'] / r['print cpu']:.2f})")
    else:
        print(f"  print at 1:{massstab:<6}          {r['print fixed']:8.3f} s  processor "
              f"{r['print fixed cpu']:7.3f} s")
    print(f"  QPdfWriter peer of that print{r['peer']:8.3f} s  processor {r['peer cpu']:7.3f} s  ratio print "
          f"/ peer {r['print fixed'] / r['peer']:.2f} (processor {r['print fixed cpu'] / r['peer cpu']:.2f})")
    sys.stdout.flush()


def main():
    a = argparse.ArgumentParser()
    a.add_argument("build")
    a.add_argument("--groessen", default="10000,100000,300000")
    a.add_argument("--laeufe", type=int, default=3)
    a.add_argument("--massstab", type=int, default=10000)
    a.add_argument("--netze", default="leicht,schwer")
    a.add_argument("--basis", help="build folder of the program to print against, run by run")
    a.add_argument("--nur-massstab", action="store_true", help="only the files at the fixed plan scale")
    a.add_argument("--gegen", help="another build: the open and the plot view of both in alternating pairs")
    a.add_argument("--ohne-hugetlb", action="store_true", help="with --gegen: only glibc's plain allocator")
    a.add_argument("--last", type=int, default=0, help="with --gegen: so many busy processes during the series")
    args = a.parse_args()
    u = Umgebung(args.build)
    if args.gegen:
        try:
            vergleiche(u, os.path.join(os.path.abspath(args.gegen), "bin", "kalmor"), args)
        finally:
            shutil.rmtree(u.ordner, ignore_errors=True)
        return
    basis = os.path.join(os.path.abspath(args.basis), "bin", "kalmor") if args.basis else None
    paare = {art: {} for art in NETZE}
    groessen = [int(g) for g in args.groessen.split(",")]
    netze = args.netze.split(",")
    for art in netze:
        if art not in NETZE:
            sys.exit(f"unknown network {art}: leicht or schwer")
    ergebnis = {art: {} for art in netze}
    try:
        for n in groessen:
            dateien = {art: (None if args.nur_massstab else u.netz(art, n, 0), u.netz(art, n, args.massstab))
                       for art in netze}
            laeufe = {art: [] for art in netze}
            gedruckt = {art: [] for art in netze}
            huge = {art: [] for art in netze}
            for runde in range(args.laeufe):
                for art in netze:
                    auto, fest = dateien[art]
                    papier = NETZE[art][1]
                    if not args.nur_massstab:
                        laeufe[art].append(figuren(u.lauf(auto, papier)))
                        huge[art].append(u.oeffnen(auto, papier, HUGETLB))
                    if basis and runde % 2 == 1:
                        vorher = figuren(u.lauf(fest, papier, kalmor=basis))
                    gedruckt[art].append(figuren(u.lauf(fest, papier)))
                    if basis:
                        if runde % 2 == 0:
                            vorher = figuren(u.lauf(fest, papier, kalmor=basis))
                        paare[art].setdefault(n, []).append((gedruckt[art][-1], vorher))
            for art in netze:
                if args.nur_massstab:
                    laeufe[art] = gedruckt[art]
                r = {k: median(laeufe[art], k) for k in laeufe[art][0]}
                r["print fixed"] = median(gedruckt[art], "print")
                r["print fixed cpu"] = median(gedruckt[art], "print cpu")
                r["hugetlb"] = {k: median(huge[art], k) for k in huge[art][0]} if huge[art] else None
                r["peer"], r["peer cpu"] = u.peer(dateien[art][1], NETZE[art][1])
                ergebnis[art][n] = r
                zeige(n, dateien[art][0] or dateien[art][1], args.laeufe, NETZE[art][0], r, args.massstab,
                      not args.nur_massstab)
            if basis:
                gegen_basis(paare, netze, [n], args.massstab, args.basis)
            if "leicht" in netze and "schwer" in netze:
                l, s = ergebnis["leicht"][n], ergebnis["schwer"][n]
                print(f"== {n} points, heavy network / light network")
                for k in ("open", "read", "part load", "layers", "repaint", "peak MB", "plot view", "print",
                          "print fixed"):
                    print(f"  {k:14s} {s[k] / l[k]:6.2f}x  ({l[k]:.3f} -> {s[k]:.3f})")
                print(f"  {'print / peer':14s} {s['print fixed'] / s['peer']:6.2f}  (light "
                      f"{l['print fixed'] / l['peer']:.2f})")
                sys.stdout.flush()
        schranken(ergebnis, netze, groessen, args.massstab)
        for art in netze:
            for a_n, b_n in zip(groessen, groessen[1:]):
                e = ergebnis[art]
                print(f"== growth from {a_n} to {b_n} points, {art_name(art)}, per point added")
                for k in ("open", "open cpu", "read", "part load", "layers", "repaint", "plot view", "print fixed",
                          "print fixed cpu"):
                    d = (e[b_n][k] - e[a_n][k]) / (b_n - a_n) * 1e6
                    print(f"  {k:14s} {d:8.2f} us/point  ({e[a_n][k]:.3f} s -> {e[b_n][k]:.3f} s)")
                d = (e[b_n]["peak MB"] - e[a_n]["peak MB"]) / (b_n - a_n) * 1048576
                print(f"  {'peak memory':14s} {d:8.0f} bytes/point")
    finally:
        shutil.rmtree(u.ordner, ignore_errors=True)


# Bounds of the print at the fixed plan scale: its processor time at 300 000 points at
# most this multiple of that at 100 000 (3x would be linear), and at most this multiple of
# its QPdfWriter peer at 300 000 points on the heavy network.
WACHSTUM_SCHRANKE = 3.3
PEER_SCHRANKE = 1.5


def schranken(ergebnis, netze, groessen, massstab):
    if 100000 in groessen and 300000 in groessen:
        print(f"== print at 1:{massstab}, processor time at 300000 points / at 100000 points "
              f"(linear 3.00, bound {WACHSTUM_SCHRANKE:.2f})")
        for art in netze:
            a, b = ergebnis[art][100000], ergebnis[art][300000]
            q = b["print fixed cpu"] / a["print fixed cpu"]
            print(f"  {art_name(art):14s} {q:6.2f}x  ({a['print fixed cpu']:.3f} s -> {b['print fixed cpu']:.3f} s; "
                  f"wall {b['print fixed'] / a['print fixed']:.2f}x)  {'within' if q <= WACHSTUM_SCHRANKE else 'OVER'}")
    if "schwer" in netze and 300000 in groessen:
        r = ergebnis["schwer"][300000]
        q = r["print fixed cpu"] / r["peer cpu"]
        print(f"== print at 1:{massstab} / its QPdfWriter peer, heavy network, 300000 points: processor {q:.2f} "
              f"(bound {PEER_SCHRANKE:.2f}; wall {r['print fixed'] / r['peer']:.2f})  "
              f"{'within' if q <= PEER_SCHRANKE else 'OVER'}")
    sys.stdout.flush()


def gegen_basis(paare, netze, groessen, massstab, basis):
    print(f"== print at 1:{massstab}, this build against {basis}, paired runs taking turns "
          f"(medians; ratio: median of the pairwise ratios)")
    print(f"  {'network':14s} {'points':>7s} {'cpu s':>8s} {'base cpu s':>10s} {'ratio':>6s} "
          f"{'wall s':>8s} {'base wall s':>11s} {'ratio':>6s}")
    for art in netze:
        for n in groessen:
            p = paare[art].get(n, [])
            if not p:
                continue
            cpu = statistics.median(x["print cpu"] for x, _ in p)
            cpu_b = statistics.median(y["print cpu"] for _, y in p)
            wand = statistics.median(x["print"] for x, _ in p)
            wand_b = statistics.median(y["print"] for _, y in p)
            q_cpu = statistics.median(x["print cpu"] / y["print cpu"] for x, y in p)
            q_wand = statistics.median(x["print"] / y["print"] for x, y in p)
            print(f"  {art_name(art):14s} {n:7d} {cpu:8.3f} {cpu_b:10.3f} {q_cpu:6.2f} {wand:8.3f} {wand_b:11.3f} "
                  f"{q_wand:6.2f}")
    sys.stdout.flush()


def maschine():
    """The processor model, the processors and the memory of this machine, in one line."""
    modell = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            modell = next((z.split(":", 1)[1].strip() for z in f if z.startswith("model name")), modell)
        with open("/proc/meminfo", encoding="utf-8") as f:
            gib = int(next(z.split()[1] for z in f if z.startswith("MemTotal"))) / 1048576
    except (OSError, StopIteration, ValueError):
        gib = 0
    return f"{modell}, {os.cpu_count()} processors, {gib:.0f} GiB"


def beschaeftigt():
    while True:
        pass


# The rows of a run of --gegen, as they stand in the table: the figures' key and the row's text.
GEGEN_SCHRITTE = [("open", "the open's step"), ("open paint", "  its paint"),
                  ("open + paint", "  open to the drawn map view"), ("map repaint", "its snapshot"),
                  ("plot view", "Plotmodus ein, step"), ("plot view paint", "  its paint"),
                  ("plot view + paint", "  step + paint"), ("plot repaint", "its snapshot"),
                  ("zoom", "zoom (lupe_plus), step"), ("zoom paint", "  its paint"),
                  ("zoom + paint", "  step + paint"), ("zoom repaint", "its snapshot"),
                  ("process", "the whole process"), ("no line", "  of it in no line")]


def zahl(wert, breite, stellen=3):
    return f"{'-':>{breite}s}" if wert is None else f"{wert:{breite}.{stellen}f}"


def vergleiche(u, anderes, args):
    """This build (A) against another (B), each with glibc's plain allocator and with hugetlb=1:
    rounds of fresh processes, forwards and backwards in turn, so that a machine getting busier
    or quieter meets all alike."""
    last = [multiprocessing.Process(target=beschaeftigt, daemon=True) for _ in range(args.last)]
    for p in last:
        p.start()
    try:
        vergleiche_runden(u, anderes, args)
    finally:
        for p in last:
            p.terminate()
            p.join()


def vergleiche_runden(u, anderes, args):
    print(f"== this build (A) {u.kalmor} against (B) {anderes}: the open, the plot view and a zoom, each with its paint and a snapshot; "
          f"{maschine()}; load at the start {os.getloadavg()[0]:.1f}"
          + (f", with {args.last} busy processes of this script" if args.last else ""))
    varianten = [("A plain", None, None), ("B plain", None, anderes)]
    if not args.ohne_hugetlb:
        varianten += [("A hugetlb=1", HUGETLB, None), ("B hugetlb=1", HUGETLB, anderes)]
    for n in [int(g) for g in args.groessen.split(",")]:
        for art in args.netze.split(","):
            datei, papier = u.netz(art, n, 0), NETZE[art][1]
            laeufe = {name: [] for name, _, _ in varianten}
            lasten = []
            for i in range(args.laeufe):
                # Forwards, then backwards: each variant runs before each other one
                # in half of the rounds.
                reihe = varianten if i % 2 == 0 else varianten[::-1]
                lasten.append(os.getloadavg()[0])
                for name, umgebung, kalmor in reihe:
                    laeufe[name].append(u.ansichten(datei, papier, umgebung, kalmor))
                    lasten.append(os.getloadavg()[0])
            last = f"load {min(lasten):.1f} to {max(lasten):.1f}"
            print(f"  {art_name(art)} {n} points, {args.laeufe} rounds, cold (a fresh process per run), {last}, "
                  f"{maschine()}")
            b = laeufe["B plain"]
            for name, _, _ in varianten:
                l = laeufe[name]
                print(f"    {name:12s} open's step processor {median(l, 'open cpu'):7.3f} s  wall "
                      f"{median(l, 'open'):7.3f} s  its paint processor {zahl(median(l, 'open paint cpu'), 6)} s  "
                      f"snapshot processor {median(l, 'map repaint cpu'):6.3f} s  peak {median(l, 'peak MB'):5.0f} MB  "
                      f"step processor / B plain {quotient(l, b, 'open cpu'):.2f} (median of the rounds' ratios)")
            a = laeufe["A plain"]
            print(f"    plain allocator, medians; A / B: median of the rounds' ratios; {last}; {maschine()}")
            print(f"    {'step':30s} {'A wall':>8s} {'B wall':>8s} {'A/B':>5s}   {'A cpu':>8s} {'B cpu':>8s} {'A/B':>5s}")
            for key, text in GEGEN_SCHRITTE:
                cpu = key + " cpu"
                print(f"    {text:30s} {zahl(median(a, key), 8)} {zahl(median(b, key), 8)} "
                      f"{zahl(quotient(a, b, key), 5, 2)}   {zahl(median(a, cpu), 8)} {zahl(median(b, cpu), 8)} "
                      f"{zahl(quotient(a, b, cpu), 5, 2)}")
            sys.stdout.flush()


def art_name(art):
    return NETZE[art][0].split(" (")[0]


if __name__ == "__main__":
    main()
