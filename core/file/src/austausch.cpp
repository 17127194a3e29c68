#include "austausch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "schreibintern.h"

namespace kalmor::intern {

bool Austausch::umbenennen() {
    const char* temp = temp_.pfad().c_str();
    const bool ohne_tausch = stoerung_ && stoerung_(Schreibschritt::Tauschen, ziel_);
    if (ersetzt_ && !ohne_tausch && ::renameat2(AT_FDCWD, temp, AT_FDCWD, ziel_.c_str(), RENAME_EXCHANGE) == 0) {
        schritt_ = Schritt::Getauscht;
        // What the exchange took out (O), for the check after a second exchange (5').
        if (::lstat(temp, &heraus_.name) != 0) heraus_.name = {};
        return true;
    }
    if (::rename(temp, ziel_.c_str()) != 0) return temp_.scheitert(errno);
    schritt_ = Schritt::Umbenannt;
    return true;
}

bool Austausch::umbenennen_neu() {
    if (!Benenne_um_ohne_Ersetzen(temp_.pfad(), ziel_, stoerung_)) return false;
    schritt_ = Schritt::Umbenannt;
    return true;
}

bool Austausch::ersetzte(const struct stat& erwartet, const std::optional<Pruefsumme>& pruefsumme) {
    if (schritt_ != Schritt::Getauscht) return true;
    // Only the status is needed where nothing is read: O_PATH asks for no
    // right to read. O_NOFOLLOW: an O_PATH open of a link is the link itself.
    const int art = pruefsumme ? O_RDONLY | O_NONBLOCK : O_PATH;
    heraus_.datei = Dateihandle(::open(temp_.pfad().c_str(), art | O_NOFOLLOW | O_CLOEXEC));
    struct stat& st = heraus_.st;
    if (heraus_.datei.fd() < 0 || ::fstat(heraus_.datei.fd(), &st) != 0) {
        // Gone (or a link put there) is another file; any other failure says nothing.
        if (errno != ENOENT && errno != ELOOP) blickfehler_ = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode) || !Gleiche_Datei(st, erwartet)) return false;
    heraus_.pruefsumme = pruefsumme;
    if (pruefsumme) return Haelt_die_Bytes();
    return st.st_size == erwartet.st_size && st.st_mtim.tv_sec == erwartet.st_mtim.tv_sec &&
           st.st_mtim.tv_nsec == erwartet.st_mtim.tv_nsec;
}

bool Austausch::unveraendert() const {
    if (schritt_ != Schritt::Getauscht) return true;
    struct stat st {};
    const struct stat& vorher = heraus_.st;
    if (heraus_.datei.fd() < 0) return false;
    if (::fstat(heraus_.datei.fd(), &st) != 0) {
        blickfehler_ = errno;
        return false;
    }
    if (st.st_size == vorher.st_size && st.st_mtim.tv_sec == vorher.st_mtim.tv_sec &&
        st.st_mtim.tv_nsec == vorher.st_mtim.tv_nsec && st.st_ctim.tv_sec == vorher.st_ctim.tv_sec &&
        st.st_ctim.tv_nsec == vorher.st_ctim.tv_nsec) {
        return true;
    }
    return heraus_.pruefsumme && Haelt_die_Bytes();
}

bool Austausch::zuruecknehmen() {
    const char* temp = temp_.pfad().c_str();
    const bool tausch = schritt_ == Schritt::Getauscht;
    struct stat st {};
    if (tausch) {
        // 4': where another program's save stands at the target, the
        // exchange back would put it under the temporary name: O goes to
        // a name of its own instead, and that save stays where it is.
        if (::lstat(ziel_.c_str(), &st) != 0 || !Gleiche_Datei(st, temp_.eigen())) {
            schritt_ = Schritt::Von_aussen_ersetzt;
            behalte_unter_eigenem_Namen();
            return true;
        }
        if (stoerung_ && stoerung_(Schreibschritt::Tauschen, ziel_)) return false;
    } else if (!ersetzt_) {
        // Without the exchange a new file goes back by a plain rename,
        // which moves whatever stands at the target: only this save's
        // own file. Another program's save there stays where it is, and
        // never passes through a temporary name; where the target is
        // gone, it is as it was before the save (free).
        if (::lstat(ziel_.c_str(), &st) != 0 || !Gleiche_Datei(st, temp_.eigen())) {
            schritt_ = ::lstat(ziel_.c_str(), &st) == 0 ? Schritt::Von_aussen_ersetzt : Schritt::Zurueckgenommen;
            return true;
        }
    }
    const bool gut = tausch ? ::renameat2(AT_FDCWD, temp, AT_FDCWD, ziel_.c_str(), RENAME_EXCHANGE) == 0
                            : !ersetzt_ && ::rename(ziel_.c_str(), temp) == 0;
    if (!gut) return false;
    schritt_ = Schritt::Zurueckgenommen;
    if (::lstat(temp, &st) != 0 || Gleiche_Datei(st, temp_.eigen())) return true;
    // The newest file is the other program's: back under the target's
    // name, by a second exchange, or where there was nothing before,
    // by a rename that replaces nothing put there since. Whatever either
    // leaves under the temporary name is kept, and the check says which
    // it is: O, or (where the put-back failed, or a fourth program's save
    // came between) the newer file, with an older one at the target.
    schritt_ = Schritt::Von_aussen_ersetzt;
    if (!tausch) {
        Benenne_um_ohne_Ersetzen(temp_.pfad(), ziel_, stoerung_);
    } else if (!stoerung_ || !stoerung_(Schreibschritt::Tauschen, temp_.pfad())) {
        ::renameat2(AT_FDCWD, temp, AT_FDCWD, ziel_.c_str(), RENAME_EXCHANGE);
    }
    struct stat rest {};
    const bool neuere = ::lstat(temp, &rest) == 0 && !(tausch && Gleiche_Datei(rest, heraus_.name));
    behalte_unter_eigenem_Namen();
    aufbewahrt_.neuere = neuere && !aufbewahrt_.pfad.empty();
    return true;
}

void Austausch::behalte_neue(const struct stat& ersetzt) {
    if (schritt_ != Schritt::Getauscht) return;
    struct stat st {};
    if (::lstat(temp_.pfad().c_str(), &st) == 0 && Gleiche_Datei(st, ersetzt)) {
        if (unveraendert()) {
            ::unlink(temp_.pfad().c_str());
        } else {
            behalte_unter_eigenem_Namen();
        }
    }
    schritt_ = Schritt::Behalten;
}

bool Austausch::Haelt_die_Bytes() const {
    if (!heraus_.pruefsumme) return false;
    errno = 0;
    const std::optional<Pruefsumme> summe =
        ::lseek(heraus_.datei.fd(), 0, SEEK_SET) == 0 ? Pruefsumme_ab(heraus_.datei.fd()) : std::nullopt;
    if (!summe) {
        blickfehler_ = errno != 0 ? errno : EIO;
        return false;
    }
    return *summe == *heraus_.pruefsumme;
}

void Austausch::behalte_unter_eigenem_Namen() {
    struct stat st {};
    if (::lstat(temp_.pfad().c_str(), &st) != 0 || Gleiche_Datei(st, temp_.eigen())) return;
    if (auto name = Bewahre_als_vorher(AT_FDCWD, temp_.pfad().c_str(), ziel_, stoerung_)) {
        aufbewahrt_.pfad = std::move(*name);
    }
}

}  // namespace kalmor::intern
