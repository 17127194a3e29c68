// The lock the program holds on a file: on the opened Graphikdatei while it
// is open, on each copy it wrote, and on each file a box of the run named as
// kept. Where the file system has no locks, none is held.
#pragma once

#include <optional>

#include "kalmor/dateizugriff.h"
#include "kalmor/rechte.h"

namespace kalmor {

// A lock held on the opened Graphikdatei while it is open, so that a second
// program that opens the same file learns of the first, and on each copy the
// program wrote, so that no program's cleaning takes it (oeffnung.h).
// Only where the file system has locks; released with the object.
class Dateisperre {
public:
    // Anderswo_aufbewahrt: another program holds the file only as one its
    // run keeps (a shared lock, Teile), not open.
    enum class Stand { Gesperrt, Anderswo_offen, Anderswo_aufbewahrt, Keine_Sperren };
    Dateisperre() = default;
    // For tests: the lock is refused as on a file system without locks
    // (ENOLCK) where `stoerung` answers true for Schreibschritt::Sperren.
    explicit Dateisperre(Schreibstoerung stoerung) : stoerung_(std::move(stoerung)) {}
    ~Dateisperre();
    Dateisperre(Dateisperre&& a) noexcept;
    Dateisperre& operator=(Dateisperre&& a) noexcept;
    Dateisperre(const Dateisperre&) = delete;
    Dateisperre& operator=(const Dateisperre&) = delete;
    // Locks the file (a native path); a lock held before is released first.
    // With `gelesen`, only while the name still leads to the file the program
    // read: a file put there since is not locked (the check before the
    // write-back finds it). Without `verweisen_folgen` a symbolic link at the
    // name is not opened (a name of the program's own).
    Stand Sperre(const std::filesystem::path& datei, const std::optional<Dateikennung>& gelesen = std::nullopt,
                 bool verweisen_folgen = true);
    void Gib_frei();
    // Holds the lock shared from now on: the file is kept, not open. Every
    // other program's cleanup still finds it locked, and its open learns
    // that it is kept (Anderswo_aufbewahrt) rather than open.
    void Teile() noexcept;
    // The rights of the file locked, through the descriptor the lock holds;
    // nothing while no lock is held.
    std::optional<Dateirechte> Rechte() const;

private:
    friend class Verlassene_Datei;
    int fd_ = -1;
    Schreibstoerung stoerung_;
};

}  // namespace kalmor
