/*
 * Reads text files line by line and writes them through a temporary file that takes the target's
 * place only at the end. The reader accepts LF, CRLF and lone CR as line ends; the writer ends its
 * lines with CRLF. Written lines reach the target only through abschliessen(); a writer destroyed
 * before that call discards them.
 */
#include "kalmor/textdatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace kalmor {

Zeilenleser::Zeilenleser(std::string_view pfad) : Zeilenleser(Pfad_nativ(pfad)) {}

Zeilenleser::Zeilenleser(const std::filesystem::path& nativer_pfad) {
    std::error_code ec;
    // Only a regular file: a folder or a named pipe must not be read (a pipe
    // would block the program).
    if (!std::filesystem::is_regular_file(nativer_pfad, ec)) return;
    datei_.open(nativer_pfad, std::ios::in | std::ios::binary);
    offen_ = datei_.is_open();
}

// Line ends are stripped: "a\r\nb" yields "a", then "b" with true although no line end follows,
// then false. A final line end adds no extra empty line.
bool Zeilenleser::naechste(std::string& zeile) {
    zeile.clear();
    if (!offen_) return false;
    std::streambuf* puffer = datei_.rdbuf();
    bool etwas_gelesen = false;
    for (;;) {
        const auto c = puffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            if (datei_.bad()) fehler_ = true;
            offen_ = false;
            return etwas_gelesen;
        }
        etwas_gelesen = true;
        if (c == '\n') return true;
        if (c == '\r') {
            if (puffer->sgetc() == '\n') puffer->sbumpc();
            return true;
        }
        zeile += static_cast<char>(c);
    }
}

Textdateischreiber::Textdateischreiber(std::string_view ziel) : Textdateischreiber(Pfad_nativ(ziel)) {}

Textdateischreiber::Textdateischreiber(const std::filesystem::path& natives_ziel) : ziel_(natives_ziel) {
    // The temporary file sits beside the target, since rename() cannot cross file systems.
    std::string muster = ziel_.native() + ".XXXXXX";
    const int fd = ::mkstemp(muster.data());
    if (fd < 0) return;
    temp_ = muster;
    // Keep the permissions of the file we replace; a new file gets the usual
    // ones (0666 less the umask) instead of mkstemp's 0600.
    struct stat alt {};
    mode_t modus = 0;
    if (::stat(ziel_.c_str(), &alt) == 0) {
        modus = alt.st_mode & 07777;
    } else {
        // umask() can only be read by setting it, hence the second call to restore it.
        const mode_t maske = ::umask(0);
        ::umask(maske);
        modus = 0666 & ~maske;
    }
    ::fchmod(fd, modus);
    datei_ = ::fdopen(fd, "wb");
    if (datei_ == nullptr) {
        ::close(fd);
        ::unlink(temp_.c_str());
    }
}

Textdateischreiber::~Textdateischreiber() {
    if (datei_ != nullptr) {
        std::fclose(datei_);
        ::unlink(temp_.c_str());
    }
}

void Textdateischreiber::zeile(std::string_view text) {
    // After one failed write further lines are dropped, and abschliessen() returns false.
    if (datei_ == nullptr || fehler_) return;
    if (std::fwrite(text.data(), 1, text.size(), datei_) != text.size() ||
        std::fwrite("\r\n", 1, 2, datei_) != 2) {
        fehler_ = true;
    }
}

bool Textdateischreiber::abschliessen() {
    if (datei_ == nullptr) return false;
    // The data must be on disk before the rename, or a crash could leave the target name on an
    // incomplete file.
    bool gut = !fehler_ && std::fflush(datei_) == 0 && ::fsync(::fileno(datei_)) == 0;
    // fclose() stands first so that it runs even after an earlier failure.
    gut = (std::fclose(datei_) == 0) && gut;
    datei_ = nullptr;
    if (gut) gut = ::rename(temp_.c_str(), ziel_.c_str()) == 0;
    if (!gut) ::unlink(temp_.c_str());
    return gut;
}

}  // namespace kalmor
