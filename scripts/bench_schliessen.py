#!/usr/bin/env python3
"""The close of a heavy network through the program's automation entry, a fresh process per run.

Each run opens the heavy network of bench/benchnetz.h (every label kind on), drags a point label
(a change of display data), then opens the small sample, which writes the heavy file back and
closes it (`Schreibe_Netzteildaten` into the copy, then `Schreibe_Datei_und_Schliesse`). Per run it
takes the core's line for the close (wall seconds) and the processor seconds of the whole step.

With --gegen OTHER_BUILD_DIR the two builds take turns in rounds (A B, then B A, ...), and the
medians of both stand beside the median of each round's ratio A/B of processor time; --last N
starts N busy processes for the series and ends them after it. The machine and the load average
are printed beside the figures.

usage: bench_schliessen.py BUILD_DIR [--gegen OTHER_BUILD_DIR] [--runden 6] [--punkte 100000] [--last N]
"""
import argparse
import multiprocessing
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_e2e as e2e  # noqa: E402

BEISPIEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "ka_beispiel.dat")


def lauf(kalmor, ordner, schwer):
    def schritte(kopien, lauf_ordner, zeiten):
        return ["resize 1280 900", f"zeiten {zeiten}", f'openfile "{kopien[0]}"', "menu m_datei_beliebig",
                f"zeiten {zeiten}", "mouse down @lbl_pubez(1)", "mouse move @lbl_pubez(1) 30 30",
                "mouse up @lbl_pubez(1) 30 30", f"zeiten {zeiten}", f'openfile "{kopien[1]}"',
                "menu m_datei_beliebig", f"zeiten {zeiten}"]
    letzter = e2e.programmlauf(kalmor, ordner, [schwer, BEISPIEL], "A4", schritte)[-1]
    return {"close": letzter.get("Schreibe_Datei_und_Schliesse", float("nan")),
            "cpu": e2e.schritt(letzter, "menu m_datei_beliebig", prozessor=True)}


def main():
    a = argparse.ArgumentParser()
    a.add_argument("build")
    a.add_argument("--gegen")
    a.add_argument("--runden", type=int, default=6)
    a.add_argument("--punkte", type=int, default=100000)
    a.add_argument("--last", type=int, default=0)
    args = a.parse_args()
    u = e2e.Umgebung(args.build)
    schwer = u.netz("schwer", args.punkte, 0)
    builds = {"A": u.kalmor}
    if args.gegen:
        builds["B"] = os.path.join(os.path.abspath(args.gegen), "bin", "kalmor")
    last = [multiprocessing.Process(target=e2e.beschaeftigt, daemon=True) for _ in range(args.last)]
    for p in last:
        p.start()
    print(f"{e2e.maschine()}; {args.punkte} points, heavy network; {args.last} busy processes;"
          f" load {os.getloadavg()[0]:.1f}", flush=True)
    ergebnisse = {name: [] for name in builds}
    for runde in range(args.runden):
        namen = list(builds) if runde % 2 == 0 else list(reversed(builds))
        for name in namen:
            ergebnisse[name].append(lauf(builds[name], u.ordner, schwer))
        zeile = "; ".join(f"{n} close {ergebnisse[n][-1]['close']:.3f} s, step cpu {ergebnisse[n][-1]['cpu']:.3f} s"
                          for n in builds)
        print(f"round {runde + 1}: {zeile}; load {os.getloadavg()[0]:.1f}", flush=True)
    for p in last:
        p.terminate()
    for name in builds:
        print(f"{name}: median close {statistics.median(r['close'] for r in ergebnisse[name]):.3f} s (wall),"
              f" step {statistics.median(r['cpu'] for r in ergebnisse[name]):.3f} s (processor)")
    if "B" in builds:
        quotienten = [x["cpu"] / y["cpu"] for x, y in zip(ergebnisse["A"], ergebnisse["B"])]
        print(f"median of the rounds' ratios A/B, step processor time: {statistics.median(quotienten):.3f}")
    print(f"load after: {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
