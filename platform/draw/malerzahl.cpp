/*
 * Works out a thread count from the CPUs in the affinity mask and the CPU quota of the control
 * groups. Malerzahl() gathers both; Cgroup_Kontingent picks the relevant lines of the group list,
 * and Entlang walks the folders of each group and keeps the smallest quota. An empty optional
 * means "no limit known" throughout, so unreadable or malformed input never lowers the count. The
 * parsing takes its text and root folder as arguments, independent of the running process.
 */
#include "malerzahl.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace kalmor::platform {

namespace {

std::string_view Ohne_Rand(std::string_view text) {
  const auto anfang = text.find_first_not_of(" \t\r\n");
  if (anfang == std::string_view::npos) return {};
  const auto ende = text.find_last_not_of(" \t\r\n");
  return text.substr(anfang, ende - anfang + 1);
}

std::optional<long long> Ganzzahl(std::string_view text) {
  // Control files end in a newline, which the test for a complete match below would otherwise
  // reject.
  text = Ohne_Rand(text);
  long long wert = 0;
  const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
  // The number must use up the whole text: "100000x", an empty text and a value too large for long
  // long all give none.
  if (text.empty() || fehler != std::errc{} || ende != text.data() + text.size()) return std::nullopt;
  return wert;
}

std::optional<double> Anteil(std::optional<long long> quota, std::optional<long long> periode) {
  // A quota of -1 ends here as "no limit", and a period of 0 never reaches the division. 150000
  // over 100000 gives 1.5 CPUs.
  if (!quota || !periode || *quota <= 0 || *periode <= 0) return std::nullopt;
  return static_cast<double>(*quota) / static_cast<double>(*periode);
}

// A small control file whole; none when it cannot be read.
std::optional<std::string> Lies(const std::filesystem::path& datei) {
  std::ifstream ein(datei);
  if (!ein) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(ein), {});
}

std::optional<double> Kleineres(std::optional<double> a, std::optional<double> b) {
  // A missing value is no limit, so the other one wins; only two real quotas are compared.
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The quota along the way from the mount's root down to a group; kontingent reads one
// folder. A level that is not there (a path of another namespace) ends the way.
template <class Lesen>
std::optional<double> Entlang(const std::filesystem::path& mount, std::string_view gruppe, Lesen kontingent) {
  std::filesystem::path ordner = mount;
  std::optional<double> kleinstes = kontingent(ordner);
  // For "/a/b" the folders read are mount, mount/a and mount/a/b. relative_path drops the leading
  // slash, since appending an absolute path would replace the mount.
  for (const std::filesystem::path& teil : std::filesystem::path(gruppe).relative_path()) {
    // Skipping ".." keeps the walk below the mount.
    if (teil.empty() || teil == "." || teil == "..") continue;
    ordner /= teil;
    std::error_code fehler;
    // The error_code overload reports a failure as false instead of throwing; the quotas found up
    // to here still count.
    if (!std::filesystem::is_directory(ordner, fehler)) break;
    kleinstes = Kleineres(kleinstes, kontingent(ordner));
  }
  return kleinstes;
}

}  // namespace

std::optional<double> Kontingent_v2(std::string_view cpu_max) {
  cpu_max = Ohne_Rand(cpu_max);
  const auto trenner = cpu_max.find(' ');
  if (trenner == std::string_view::npos) return std::nullopt;
  const std::string_view quota = cpu_max.substr(0, trenner);
  // "max 100000" has no limit, while "200000 100000" gives 2 CPUs.
  if (quota == "max") return std::nullopt;
  return Anteil(Ganzzahl(quota), Ganzzahl(cpu_max.substr(trenner + 1)));
}

std::optional<double> Kontingent_v1(std::string_view quota, std::string_view period) {
  return Anteil(Ganzzahl(quota), Ganzzahl(period));
}

std::optional<double> Cgroup_Kontingent(std::string_view proc_cgroup, const std::filesystem::path& wurzel) {
  std::optional<double> kleinstes;
  std::istringstream zeilen{std::string(proc_cgroup)};
  for (std::string zeile; std::getline(zeilen, zeile);) {
    // "<id>:<controllers>:<path>"; the path may itself hold colons.
    const auto erster = zeile.find(':');
    const auto zweiter = erster == std::string::npos ? std::string::npos : zeile.find(':', erster + 1);
    if (zweiter == std::string::npos) continue;
    const std::string steuerungen = zeile.substr(erster + 1, zweiter - erster - 1);
    const std::string gruppe = zeile.substr(zweiter + 1);
    // The version 2 hierarchy has id 0 and an empty controller list, as in "0::/a/b".
    if (zeile.compare(0, erster, "0") == 0 && steuerungen.empty()) {
      kleinstes = Kleineres(kleinstes, Entlang(wurzel, gruppe, [](const std::filesystem::path& ordner) {
                              const auto text = Lies(ordner / "cpu.max");
                              return text ? Kontingent_v2(*text) : std::nullopt;
                            }));
      continue;
    }
    std::vector<std::string_view> liste;
    // Splits "cpu,cpuacct" into whole names, so that "cpuset" is not mistaken for "cpu". The views
    // point into steuerungen, which outlives them in this round of the loop.
    for (std::string_view rest = steuerungen; !rest.empty();) {
      const auto komma = rest.find(',');
      liste.push_back(rest.substr(0, komma));
      rest = komma == std::string_view::npos ? std::string_view{} : rest.substr(komma + 1);
    }
    if (std::find(liste.begin(), liste.end(), "cpu") == liste.end()) continue;
    // The hierarchy is mounted under its controllers' names, "cpu" alone often a link to it.
    for (const std::string& name : {steuerungen, std::string("cpu")}) {
      std::error_code fehler;
      const std::filesystem::path mount = wurzel / name;
      if (!std::filesystem::is_directory(mount, fehler)) continue;
      kleinstes = Kleineres(kleinstes, Entlang(mount, gruppe, [](const std::filesystem::path& ordner) {
                              const auto quota = Lies(ordner / "cpu.cfs_quota_us");
                              const auto periode = Lies(ordner / "cpu.cfs_period_us");
                              return quota && periode ? Kontingent_v1(*quota, *periode) : std::nullopt;
                            }));
      // The first folder that exists decides; going on to "cpu" could only read the same hierarchy
      // again.
      break;
    }
  }
  return kleinstes;
}

int Malerzahl(int erlaubte_cpus, std::optional<double> kontingent) {
  int maler = erlaubte_cpus;
  // A share of a CPU is a CPU to paint on: 1.5 CPUs keep two painters busy.
  if (kontingent) maler = std::min(maler, static_cast<int>(std::min(std::ceil(*kontingent), 1e6)));
  // Eight CPUs with a quota of 1.5 give min(8, 2) = 2; sixteen without a quota give 3; a CPU count
  // of 0 still gives 1.
  return std::clamp(maler, 1, kHoechste_Malerzahl);
}

namespace {

int Erlaubte_Cpus() {
  // The mask may be larger than a cpu_set_t on machines with many CPUs.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 16); cpus *= 2) {
    cpu_set_t* maske = CPU_ALLOC(cpus);
    if (!maske) break;
    const std::size_t groesse = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(groesse, maske);
    const bool gelesen = sched_getaffinity(0, groesse, maske) == 0;
    const int anzahl = gelesen ? CPU_COUNT_S(groesse, maske) : 0;
    CPU_FREE(maske);
    if (gelesen) return anzahl;
    if (errno != EINVAL) break;
  }
  // hardware_concurrency may return 0 when the number is unknown; Malerzahl raises that to 1.
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

int Malerzahl() {
  const auto gruppen = Lies("/proc/self/cgroup");
  // Without a readable group list the affinity mask alone decides.
  return Malerzahl(Erlaubte_Cpus(), gruppen ? Cgroup_Kontingent(*gruppen, "/sys/fs/cgroup") : std::nullopt);
}

}  // namespace kalmor::platform
