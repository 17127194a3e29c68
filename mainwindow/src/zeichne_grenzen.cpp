// Administrative boundaries from the Verwaltungsgrenzendatei, converted from the file's
// coordinate system through geographic coordinates, the datum shift of the boundary
// parameter set and back into the data's system.
//
// The file is read and converted once and kept (Grenzspeicher) while the file (inode,
// modification time, size), the two systems, the data's zone, the parameter row and
// the stop level stay the same: a redraw then converts nothing and draws the same
// segments. The chains keep their order and their pen changes, so the drawing is the
// one that reading the file on every redraw would give.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <unordered_map>

#include "kalmor/bezugssystem.h"
#include "kalmor/datumsverschiebung.h"
#include "kalmor/zahlfelder.h"
#include "kalmor/mainwindow/zeichne.h"

namespace kalmor::hauptfenster {

namespace {

struct Ebenenwort {
    std::string_view wort;
    int ebene;
};
constexpr Ebenenwort kEbenen[] = {{"LND", 1}, {"RBZ", 2}, {"KRS", 3}, {"KFS", 3},
                                  {"GEM", 4}, {"SO1", 5}, {"SO2", 6}, {"SO3", 7}};

// Slots of the coordinate library as the boundary layer defines them.
constexpr std::int32_t kSlot_Daten = 1;
constexpr std::int32_t kSlot_Grenzen = 2;
constexpr std::int32_t kModus_Zone_aus_Rechtswert = -1;
constexpr std::int32_t kModus_Zone_gegeben = 3;

const Text kTitel = "Verwaltungsgrenzen";

// Conversion of one vertex, remembered per position: the optimiser writes a point
// shared by several chains with the same text, so most vertices recur.
class Umrechnung {
public:
    Umrechnung(CoordLib& lib, const Transformationsparameter& p, std::int32_t zone) : lib_(lib), p_(p), zone_(zone) {}

    void operator()(double R, double H, double& R_neu, double& H_neu)
    {
        const Lage lage{R + 0.0, H + 0.0};
        if (const auto it = bekannt_.find(lage); it != bekannt_.end()) {
            R_neu = it->second.R, H_neu = it->second.H;
            return;
        }
        std::int32_t zone_datei = 0, fehler = 0;
        double B = 0, L = 0;
        lib_.GKGGEG(kSlot_Grenzen, R, H, zone_datei, B, L, kModus_Zone_aus_Rechtswert, fehler);
        Transformiere_Geographisch(p_.dB, p_.mB, p_.dL, p_.mL, p_.Rot, B, L, B, L);
        std::int32_t zone = zone_;
        double Rz = 0, Hz = 0;
        lib_.GEGGKO(kSlot_Daten, B, L, zone, Rz, Hz, kModus_Zone_gegeben, fehler);
        R_neu = Rz, H_neu = Hz;
        bekannt_.emplace(lage, Lage{Rz, Hz});
    }

private:
    struct Lage {
        double R, H;
        bool operator==(const Lage& o) const noexcept { return R == o.R && H == o.H; }
    };
    struct Lagehash {
        std::size_t operator()(const Lage& l) const noexcept
        {
            const std::size_t a = std::hash<double>{}(l.R), b = std::hash<double>{}(l.H);
            return a ^ (b + 0x9E3779B97F4A7C15ULL + (a << 6) + (a >> 2));
        }
    };
    CoordLib& lib_;
    Transformationsparameter p_;
    std::int32_t zone_;
    std::unordered_map<Lage, Lage, Lagehash> bekannt_;
};

std::string_view Feld(std::string_view zeile, std::size_t n)
{
    return Feldtext(zeile, Suche_Feld(zeile, n, ' '));
}

// Builds the runs while the file is read.
class Zugbauer {
public:
    explicit Zugbauer(Grenzzuege& z) : z_(z) {}

    void Ebene(int ebene)
    {
        beende();
        lauf_ = Grenzlauf{};
        lauf_.Ebene = ebene;
        offen_ = true;
        // A "1" line after a header continues from the last vertex read.
        if (letzter_)
            fuege_an(z_.R[*letzter_], z_.H[*letzter_], false);
    }
    void Anfang(double R, double H)
    {
        beende();
        lauf_ = Grenzlauf{};
        offen_ = true;
        fuege_an(R, H, true);
    }
    void Weiter(double R, double H)
    {
        if (!offen_) {
            lauf_ = Grenzlauf{};
            offen_ = true;
        }
        fuege_an(R, H, true);
    }
    bool hat_Punkt() const { return letzter_.has_value(); }
    void beende()
    {
        if (!offen_)
            return;
        // A run without a pen change and without a segment draws nothing.
        if (lauf_.Ebene != 0 || lauf_.anzahl >= 2)
            z_.laeufe.push_back(lauf_);
        offen_ = false;
    }

private:
    void fuege_an(double R, double H, bool neu)
    {
        if (lauf_.anzahl == 0) {
            lauf_.erster = static_cast<std::uint32_t>(z_.R.size());
            lauf_.Rmin = lauf_.Rmax = R;
            lauf_.Hmin = lauf_.Hmax = H;
        }
        z_.R.push_back(R);
        z_.H.push_back(H);
        ++lauf_.anzahl;
        lauf_.Rmin = std::min(lauf_.Rmin, R), lauf_.Rmax = std::max(lauf_.Rmax, R);
        lauf_.Hmin = std::min(lauf_.Hmin, H), lauf_.Hmax = std::max(lauf_.Hmax, H);
        if (neu)
            letzter_ = z_.R.size() - 1;
    }
    Grenzzuege& z_;
    Grenzlauf lauf_;
    bool offen_ = false;
    std::optional<std::size_t> letzter_;
};

} // namespace

int Grenzebene_von(std::string_view schluessel)
{
    for (const Ebenenwort& w : kEbenen)
        if (w.wort == schluessel)
            return w.ebene;
    return 0;
}

std::string_view Grenz_Stoppwort(std::int32_t Verwaltungsgrenzen_Ebene)
{
    switch (Verwaltungsgrenzen_Ebene) {
    case 1: return "RBZ";
    case 2: return "KRS";
    case 3: return "GEM";
    case 4: return "SO1";
    case 5: return "SO2";
    case 6: return "SO3";
    default: return {};
    }
}

bool Lies_Verwaltungsgrenzen(Core& core, const std::string& Pfad, std::int32_t Zone, Grenzzuege& zuege)
{
    zuege = Grenzzuege{};
    const Objektauswahl& o = core.teil.objektauswahl;
    const Einstellungen& e = core.einstellungen;
    std::ifstream datei(Pfad_nativ(Pfad), std::ios::binary);
    if (!datei)
        return false;
    if (o.Bezugssystem < 1 || o.Bezugssystem > 3)
        return true;  // no parameter row: nothing to convert into
    Umrechnung wandle(core.dienste.koordinaten, e.Grenz_Tr(o.Bezugssystem), Zone);
    const std::string_view stopp = Grenz_Stoppwort(o.Verwaltungsgrenzen_Ebene);
    Zugbauer bau(zuege);
    std::string zeile;
    while (std::getline(datei, zeile)) {
        std::string_view z(zeile);
        if (!z.empty() && z.back() == '\r')
            z.remove_suffix(1);
        if (z.empty())
            continue;
        switch (z.front()) {
        case '@':
        case '#': {
            const Text wort = Grossbuchstaben_1252(Feld(z, 5));
            if (!stopp.empty() && wort == stopp) {
                bau.beende();
                return true;
            }
            if (const int ebene = Grenzebene_von(wort))
                bau.Ebene(ebene);
            break;
        }
        case '2':
        case '0': {
            double R = 0, H = 0;
            wandle(Zahlwert(Feld(z, 2)), Zahlwert(Feld(z, 3)), R, H);
            bau.Anfang(R, H);
            break;
        }
        case '1': {
            // A continuation before any chain start has nothing to continue from.
            if (!bau.hat_Punkt())
                break;
            double R = 0, H = 0;
            wandle(Zahlwert(Feld(z, 2)), Zahlwert(Feld(z, 3)), R, H);
            bau.Weiter(R, H);
            break;
        }
        default: break;
        }
        if (zuege.R.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
            break;  // beyond four billion vertices: the rest is not drawn
    }
    bau.beende();
    return !datei.bad();
}

void Grenzspeicher::Melde(Core& core, const std::string& art, const std::string& pfad, const Text& text)
{
    if (gemeldet_.insert(art + "|" + pfad).second)
        core.dienste.ui.showMessage(kTitel, text);
}

const Grenzzuege* Grenzspeicher::Zuege(Core& core)
{
    const Objektauswahl& o = core.teil.objektauswahl;
    const Einstellungen& e = core.einstellungen;
    if (o.Bezugssystem <= 0 || o.Bezugssystem > 3)
        return nullptr;
    const std::string& pfad = e.Grenzdatei_Pfad;
    if (gueltig_ && schluessel_.Pfad != pfad) {
        gueltig_ = false;
        zuege_ = Grenzzuege{};
    }
    CoordLib& lib = core.dienste.koordinaten;
    struct stat st {};
    const bool vorhanden = !pfad.empty() && ::stat(Pfad_nativ(pfad).c_str(), &st) == 0;
    const bool bibliothek = lib.verfuegbar();
    const std::int32_t zone = Zone_der_Daten(core.geo.Min_Rechtswert);
    if (bibliothek) {
        std::int32_t fehler = 0;
        lib.DEFSYSTEM(kSlot_Grenzen, e.Grenz_Ellipsoid, e.Grenz_Abbildung, fehler);
        lib.DEFSYSTEM(kSlot_Daten, o.Bezug_Ellipsoid, o.Bezug_Abbildung, fehler);
    }
    if (!vorhanden)
        return nullptr;
    if (!bibliothek) {
        // A library that is there but could not be loaded is tried again at the next
        // drawing: its reason is told, once each.
        if (const Text grund = lib.Ladefehler(); !grund.empty()) {
            Melde(core, "Bibliothek " + grund, pfad,
                  "Die Koordinatenbibliothek libdorvalix.so kann nicht geladen werden. " + grund +
                      "\rDie Verwaltungsgrenzen aus\r" + pfad +
                      "\rwerden diesmal nicht gezeichnet; bei der n\xE4" "chsten Zeichnung wird sie erneut geladen.");
            return nullptr;
        }
        Melde(core, "Bibliothek", pfad,
              "Die Koordinatenbibliothek libdorvalix.so ist nicht verf\xFC" "gbar.\rDie Verwaltungsgrenzen aus\r" + pfad +
                  "\rwerden nicht gezeichnet.");
        return nullptr;
    }
    if (!Datei_vorhanden(pfad)) {
        Melde(core, "Lesen", pfad,
              "Die Verwaltungsgrenzendatei\r" + pfad + "\rkann nicht gelesen werden.\rDie Verwaltungsgrenzen werden nicht gezeichnet.");
        return nullptr;
    }
    const Transformationsparameter p = e.Grenz_Tr(o.Bezugssystem);
    Schluessel s;
    s.Pfad = pfad;
    s.inode = st.st_ino;
    s.geraet = st.st_dev;
    s.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.groesse = static_cast<std::uint64_t>(st.st_size);
    s.Grenz_Ellipsoid = e.Grenz_Ellipsoid, s.Grenz_Abbildung = e.Grenz_Abbildung;
    s.Bezug_Ellipsoid = o.Bezug_Ellipsoid, s.Bezug_Abbildung = o.Bezug_Abbildung;
    s.Zone = zone;
    s.Verwaltungsgrenzen_Ebene = o.Verwaltungsgrenzen_Ebene;
    s.Bezugssystem = o.Bezugssystem;
    s.dB = p.dB, s.mB = p.mB, s.dL = p.dL, s.mL = p.mL, s.Rot = p.Rot;
    if (gueltig_ && s == schluessel_)
        return &zuege_;
    ++lesungen_;
    gueltig_ = false;
    if (!Lies_Verwaltungsgrenzen(core, pfad, zone, zuege_)) {
        zuege_ = Grenzzuege{};
        Melde(core, "Lesen", pfad,
              "Die Verwaltungsgrenzendatei\r" + pfad + "\rkann nicht gelesen werden.\rDie Verwaltungsgrenzen werden nicht gezeichnet.");
        return nullptr;
    }
    schluessel_ = s;
    gueltig_ = true;
    return &zuege_;
}

void Zeichne_Verwaltungsgrenzen(Core& core, Ebenenziel& z, Grenzspeicher& speicher)
{
    const Grenzzuege* zuege = speicher.Zuege(core);
    if (!zuege)
        return;
    const Einstellungen& e = core.einstellungen;
    // The line style is ours to choose: solid. Width and colour before the first
    // header stay those in force.
    z.flaeche.DrawStyle(platform::vbSolid);
    for (const Grenzlauf& l : zuege->laeufe) {
        if (l.Ebene >= 1 && l.Ebene <= 7) {
            z.flaeche.DrawWidth(e.grenzdrw[l.Ebene]);
            z.flaeche.ForeColor(z.Farbe_fuer(e.grenzrgb[l.Ebene]));
        }
        if (l.anzahl < 2 || !z.Sichtbar(l.Rmin, l.Hmin, l.Rmax, l.Hmax))
            continue;
        const std::size_t ende = static_cast<std::size_t>(l.erster) + l.anzahl;
        for (std::size_t i = l.erster + 1; i < ende; ++i)
            z.Linie(zuege->R[i - 1], zuege->H[i - 1], zuege->R[i], zuege->H[i]);
    }
}

} // namespace kalmor::hauptfenster
