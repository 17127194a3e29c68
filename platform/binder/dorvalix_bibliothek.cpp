#include "dorvalix_bibliothek.h"

#include "dorvalix.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Signatures of the exports, from the library's public header (declarations only:
// nothing of the library is linked into the program).
using DEFSYSTEM_t = decltype(::DEFSYSTEM);
using GKGGEG_t = decltype(::GKGGEG);
using GEGGKO_t = decltype(::GEGGKO);

// The errno a failed dlopen names at the end of its text ("...: Too many open files"):
// the loader keeps errno to itself and tells it only in the text, in the process's
// language, which strerror speaks too. 0 where the text ends in none of these.
int Fehler_im_Ladetext(const std::string& text)
{
    for (const int fehler : {ENOENT, EMFILE, ENFILE, ENOMEM, EACCES, EIO, EPERM, ENOTDIR, ELOOP, ENAMETOOLONG}) {
        const std::string satz = std::string(": ") + std::strerror(fehler);
        if (text.size() >= satz.size() && text.compare(text.size() - satz.size(), satz.size(), satz) == 0)
            return fehler;
    }
    return 0;
}

std::string Programmordner()
{
    std::error_code fehler;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", fehler);
    return fehler ? std::string() : exe.parent_path().string();
}

} // namespace

Dorvalix_Bibliothek::Dorvalix_Bibliothek(Meldung melde, std::string Bibliotheksname, std::string Programmordner)
    : melde_(std::move(melde)), name_(std::move(Bibliotheksname)), programmordner_(std::move(Programmordner))
{
}

Dorvalix_Bibliothek::Dorvalix_Bibliothek(Aufloeser loese_auf, Meldung melde)
    : melde_(std::move(melde)), aufloeser_(std::move(loese_auf)), name_(Standardname)
{
}

Dorvalix_Bibliothek::~Dorvalix_Bibliothek()
{
    if (handle_)
        dlclose(handle_);
}

void Dorvalix_Bibliothek::melde(const std::string& Text)
{
    if (melde_)
        melde_(Text);
}

bool Dorvalix_Bibliothek::lade(const std::string& pfad)
{
    handle_ = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) {
        pfad_ = pfad;
        return true;
    }
    const char* text = dlerror();
    const std::string grund = text ? text : "";
    const int fehler = Fehler_im_Ladetext(grund);
    // A file that is not there (or a name the search path does not hold) is missing;
    // any other failure says nothing of whether it is there. The first such reason is
    // the one told.
    if (fehler != ENOENT && !nicht_nur_fehlend_) {
        nicht_nur_fehlend_ = true;
        ladefehler_text_ = grund;
        ladefehler_ = fehler;
    }
    return false;
}

bool Dorvalix_Bibliothek::oeffne()
{
    if (aufloeser_)
        return true;
    nicht_nur_fehlend_ = false;
    ladefehler_text_.clear();
    ladefehler_ = 0;
    if (name_.find('/') != std::string::npos)
        return lade(name_);
    // Next to the program first, so an installed copy elsewhere cannot shadow ours.
    const std::string ordner = programmordner_.empty() ? Programmordner() : programmordner_;
    if (!ordner.empty()) {
        const std::filesystem::path neben = std::filesystem::path(ordner) / name_;
        // A look that fails (a folder the user may not search, a path too long or looping)
        // says nothing of whether ours is there: not missing, and no other copy stands in for
        // it. The look never throws: a program folder is the user's to set up.
        std::error_code fehler;
        const bool da = std::filesystem::exists(neben, fehler);
        if (fehler) {
            nicht_nur_fehlend_ = true;
            ladefehler_text_ = neben.string() + ": " + std::strerror(fehler.value());
            ladefehler_ = fehler.value();
            return false;
        }
        if (da && lade(neben.string()))
            return true;
    }
    return lade(name_);
}

bool Dorvalix_Bibliothek::verfuegbar()
{
    if (!versucht_) {
        gefunden_ = oeffne();
        const std::string datei = std::filesystem::path(name_).filename().string();
        if (gefunden_) {
            versucht_ = true;
            // A later failure is told again.
            gemeldete_ladefehler_.clear();
        } else if (nicht_nur_fehlend_) {
            // Not missing: the next use tries again (versucht_ stays false).
            if (gemeldete_ladefehler_.insert(ladefehler_text_).second)
                melde("Die Koordinatenbibliothek " + datei + " kann nicht geladen werden (" + ladefehler_text_ +
                      "). Sie wird bei der nächsten Umrechnung erneut geladen; bis dahin werden Blattschnitte, "
                      "Kilometerquadrate und Verwaltungsgrenzen nicht gezeichnet.");
        } else {
            versucht_ = true;
            melde("Die Koordinatenbibliothek " + datei +
                  " wurde nicht gefunden. Umrechnungen zwischen Gitterkoordinaten und geographischen "
                  "Koordinaten sind nicht möglich; Blattschnitte, Kilometerquadrate und "
                  "Verwaltungsgrenzen werden nicht gezeichnet.");
        }
    }
    return gefunden_;
}

void* Dorvalix_Bibliothek::loese(const std::string& Name)
{
    if (const auto it = routinen_.find(Name); it != routinen_.end())
        return it->second;
    if (!verfuegbar())
        return nullptr;
    void* adresse = aufloeser_ ? aufloeser_(Name) : dlsym(handle_, Name.c_str());
    if (adresse) {
        routinen_.emplace(Name, adresse);
    } else if (gemeldet_.insert(Name).second) {
        const std::string datei = std::filesystem::path(name_).filename().string();
        melde("Die Routine " + Name + " wurde in der Koordinatenbibliothek " + datei +
              " nicht gefunden. Die Bibliothek passt nicht zu diesem Programm.");
    }
    return adresse;
}

int Dorvalix_Bibliothek::DEFSYSTEM(int32_t Systemnummer, int32_t Ellipsoidcode, int32_t Abbildungscode,
                                   int32_t& Fehlercode)
{
    auto* f = Routine<DEFSYSTEM_t>("DEFSYSTEM");
    if (!f)
        return Nicht_verfuegbar;
    f(&Systemnummer, &Ellipsoidcode, &Abbildungscode, &Fehlercode);
    return Aufgerufen;
}

int Dorvalix_Bibliothek::GKGGEG(int32_t Systemnummer, double Rechtswert, double Hochwert, int32_t& Zonennummer,
                                double& Breite, double& Laenge, int32_t Modus, int32_t& Fehlercode)
{
    auto* f = Routine<GKGGEG_t>("GKGGEG");
    if (!f)
        return Nicht_verfuegbar;
    f(&Systemnummer, &Rechtswert, &Hochwert, &Zonennummer, &Breite, &Laenge, &Modus, &Fehlercode);
    return Aufgerufen;
}

int Dorvalix_Bibliothek::GEGGKO(int32_t Systemnummer, double Breite, double Laenge, int32_t& Zonennummer,
                                double& Rechtswert, double& Hochwert, int32_t Modus, int32_t& Fehlercode)
{
    auto* f = Routine<GEGGKO_t>("GEGGKO");
    if (!f)
        return Nicht_verfuegbar;
    f(&Systemnummer, &Breite, &Laenge, &Zonennummer, &Rechtswert, &Hochwert, &Modus, &Fehlercode);
    return Aufgerufen;
}
