// Dorvalix_Bibliothek: the main program's binding to the coordinate library.
//
// The library is opened by name when it is first needed: first libdorvalix.so next
// to the running program (/proc/self/exe), then the dynamic loader's normal search
// path. Each routine is resolved by name at its first call and kept. A missing
// library, or a missing routine, is reported once through the message callback in
// German; calls of a missing routine write none of their outputs and return
// `Nicht_verfuegbar`. The callers ignore the library's Fehlercode in most places, so
// they ask `verfuegbar()` first and make no call at all without the library.
// A library that is there but could not be loaded (no descriptor free, no memory, a
// damaged file) is no missing library: it is tried again at the next use, and the
// message gives the loader's reason (once per reason until a load succeeds).
//
// For tests, a resolver can stand in for the dynamic loader (a fake library).
#ifndef KALMOR_DORVALIX_BIBLIOTHEK_H
#define KALMOR_DORVALIX_BIBLIOTHEK_H

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

class Dorvalix_Bibliothek {
public:
    // Receives each message text once.
    using Meldung = std::function<void(const std::string& Text)>;
    // Looks a routine up by name; nullptr when there is none.
    using Aufloeser = std::function<void*(const std::string& Name)>;

    // Status of a typed call: 0 when the routine ran (its own Fehlercode tells the
    // rest), Nicht_verfuegbar when library or routine is missing.
    static constexpr int Aufgerufen = 0;
    static constexpr int Nicht_verfuegbar = -1;

    static constexpr const char* Standardname = "libdorvalix.so";

    // Bibliotheksname: a bare file name is looked up next to the program, then on the
    // search path; a name with a '/' is opened as that path only. Programmordner: the
    // folder looked in first (empty: the running program's own; tests give another). A
    // look there that fails for another reason than a missing file (a folder the user may
    // not search) is no missing library: it is told with its reason and tried again at the
    // next use.
    explicit Dorvalix_Bibliothek(Meldung melde = {}, std::string Bibliotheksname = Standardname,
                                 std::string Programmordner = {});
    // A stand-in for the loaded library (tests): names resolve through `loese_auf`.
    Dorvalix_Bibliothek(Aufloeser loese_auf, Meldung melde);
    ~Dorvalix_Bibliothek();

    Dorvalix_Bibliothek(const Dorvalix_Bibliothek&) = delete;
    Dorvalix_Bibliothek& operator=(const Dorvalix_Bibliothek&) = delete;

    // Opens the library on first use; false (after one message) when it cannot be found,
    // for the whole run; false when it could not be loaded for another reason, and
    // tried again at the next call.
    bool verfuegbar();
    // Why the last load failed where it is tried again: the loader's text (dlerror) and
    // the errno it names (0 where it names none); empty and 0 while loaded or missing.
    const std::string& Ladefehlertext() const { return ladefehler_text_; }
    int Ladefehler() const { return ladefehler_; }

    // The routine by name with the caller's signature, resolved once; nullptr (after one
    // message per name) when it is missing. Example:
    //   auto* f = bib.Routine<void(const int32_t*, int32_t*)>("TRGPUN");
    template <typename Signatur>
    Signatur* Routine(const std::string& Name)
    {
        return reinterpret_cast<Signatur*>(loese(Name));
    }

    // The three routines of the main program, typed. Inputs by value (copied), outputs
    // by reference; outputs are written only when the routine ran.
    int DEFSYSTEM(int32_t Systemnummer, int32_t Ellipsoidcode, int32_t Abbildungscode, int32_t& Fehlercode);
    int GKGGEG(int32_t Systemnummer, double Rechtswert, double Hochwert, int32_t& Zonennummer, double& Breite,
               double& Laenge, int32_t Modus, int32_t& Fehlercode);
    int GEGGKO(int32_t Systemnummer, double Breite, double Laenge, int32_t& Zonennummer, double& Rechtswert,
               double& Hochwert, int32_t Modus, int32_t& Fehlercode);

    // Where the library was opened from (empty while not open; "" for a stand-in).
    const std::string& Pfad() const { return pfad_; }

private:
    void* loese(const std::string& Name);
    bool oeffne();
    // One dlopen of the path; notes the reason where it fails.
    bool lade(const std::string& pfad);
    void melde(const std::string& Text);

    Meldung melde_;
    Aufloeser aufloeser_;
    std::string name_;
    std::string programmordner_;
    std::string pfad_;
    void* handle_ = nullptr;
    bool versucht_ = false;
    bool gefunden_ = false;
    // Some try failed for another reason than a missing file (in this load).
    bool nicht_nur_fehlend_ = false;
    std::string ladefehler_text_;
    int ladefehler_ = 0;
    std::set<std::string> gemeldete_ladefehler_;
    std::map<std::string, void*> routinen_;
    std::set<std::string> gemeldet_;
};

#endif
