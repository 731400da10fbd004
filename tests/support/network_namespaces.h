// A small private network for the tests that run the suite's programs on several
// "computers": one network namespace per computer, each joined by a veth pair to a bridge
// that lives in a namespace of its own (the hub). Every address (10.199.0.0/24) exists only
// inside these namespaces, so nothing the programs send reaches this machine's own network;
// the names carry this process's id, so that tests run side by side never meet. Everything
// is removed with the object (a namespace deleted takes its links and the bridge with it).
//
// A computer's programs run under the prefix `commande(i, ...)`: in its network namespace,
// and in a host-name namespace of their own where the computer's name is set (the programs
// group what they see by computer name). Datagram loss inside a computer is an nftables rule
// of that namespace's own table (`perte`), never a rule of this machine.
//
// Where the kernel or the tools refuse (no namespaces in a container, no `ip`, no `nft`),
// `creer` says why and the test skips.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore::essai {

class ReseauEspaces {
 public:
  ReseauEspaces() : suffixe_(std::to_string(getpid())) {}
  ReseauEspaces(const ReseauEspaces&) = delete;
  ReseauEspaces& operator=(const ReseauEspaces&) = delete;
  ~ReseauEspaces() {
    for (const std::string& n : faits_) sh("ip netns delete " + n);
  }

  // Makes the hub and `n` computers; false with the reason where it cannot.
  bool creer(int n, std::string& raison) {
    if (getuid() != 0 && geteuid() != 0) return raison = "the test is not run as root", false;
    // A namespace left by an earlier run of the same process id goes first.
    for (int i = 0; i < n; ++i) sh("ip netns delete " + espace(i));
    sh("ip netns delete " + hub());
    if (sh("ip netns add " + hub()) != 0)
      return raison = "the kernel refuses network namespaces", false;
    faits_.push_back(hub());
    if (sh(dans_hub("ip link add br0 type bridge") + " && " + dans_hub("ip link set br0 up") +
           " && " + dans_hub("ip link set lo up")) != 0)
      return raison = "the kernel refuses a bridge in a namespace", false;
    for (int i = 0; i < n; ++i) {
      const std::string o = espace(i), lien = "p" + std::to_string(i);
      if (sh("ip netns add " + o) != 0) return raison = "cannot add namespace " + o, false;
      faits_.push_back(o);
      if (sh(dans_hub("ip link add " + lien + " type veth peer name eth0 netns " + o)) != 0)
        return raison = "the kernel refuses veth pairs between namespaces", false;
      if (sh(dans_hub("ip link set " + lien + " master br0") + " && " +
             dans_hub("ip link set " + lien + " up") + " && " + dans(i, "ip link set lo up") +
             " && " + dans(i, "ip addr add " + adresse(i) + "/24 dev eth0") + " && " +
             dans(i, "ip link set eth0 up") + " && " + dans(i, "ip route add default dev eth0")) !=
          0)
        return raison = "cannot set up the link of computer " + std::to_string(i), false;
    }
    nombre_ = n;
    return true;
  }
  int nombre() const { return nombre_; }

  // The computer's address and namespace name.
  static std::string adresse(int i) { return "10.199.0." + std::to_string(i + 1); }
  std::string espace(int i) const { return "vld" + suffixe_ + "c" + std::to_string(i); }

  // A shell command run inside computer i's namespace.
  std::string dans(int i, const std::string& c) const {
    return "ip netns exec " + espace(i) + " " + c;
  }

  // The command that runs `argv` on computer i under the host name `nom`.
  std::vector<std::string> commande(int i, const std::string& nom,
                                    const std::vector<std::string>& argv) const {
    std::vector<std::string> c{
        "nsenter", "--net=/run/netns/" + espace(i),  "--", "unshare", "--uts", "--", "sh",
        "-c",      "hostname \"$0\" && exec \"$@\"", nom};
    c.insert(c.end(), argv.begin(), argv.end());
    return c;
  }

  // Computer i drops `pour_cent` % of the UDP datagrams it receives and of those it sends (an
  // nftables table of its own namespace); 0 removes the rule, 100 drops every one. False when nft
  // refuses.
  bool perte(int i, int pour_cent) const {
    sh(dans(i, "nft delete table inet perte_essai"));
    if (pour_cent <= 0) return true;
    // 100 % is the cable pulled: every datagram. Below, one datagram in every 100/p is dropped,
    // the first one included, each way: the rate asked, and a loss that a short exchange (a
    // load is a few dozen large datagrams) always meets, where a random draw could miss it.
    const int pas = std::max(1, (100 + pour_cent / 2) / pour_cent);
    const std::string regle = pour_cent >= 100 ? std::string(" meta l4proto udp counter drop")
                                               : " meta l4proto udp numgen inc mod " +
                                                     std::to_string(pas) + " == 0 counter drop";
    return sh(dans(i, "nft add table inet perte_essai")) == 0 &&
           sh(dans(i,
                   "nft add chain inet perte_essai entree "
                   "'{ type filter hook input priority 0; }'")) == 0 &&
           sh(dans(i,
                   "nft add chain inet perte_essai sortie "
                   "'{ type filter hook output priority 0; }'")) == 0 &&
           sh(dans(i, "nft add rule inet perte_essai entree iifname eth0" + regle)) == 0 &&
           sh(dans(i, "nft add rule inet perte_essai sortie oifname eth0" + regle)) == 0;
  }
  // How many datagrams computer i's loss rules dropped so far (-1 when it has none).
  long perdus(int i) const {
    const std::string c = dans(i, "nft list table inet perte_essai 2>/dev/null");
    FILE* f = popen(c.c_str(), "r");
    if (!f) return -1;
    char b[512];
    long n = -1;
    while (fgets(b, sizeof b, f)) {
      const std::string l = b;
      const size_t p = l.find("packets ");
      if (p != std::string::npos) n = (n < 0 ? 0 : n) + std::atol(l.c_str() + p + 8);
    }
    pclose(f);
    return n;
  }

  static int sh(const std::string& c) { return std::system((c + " >/dev/null 2>&1").c_str()); }

 private:
  std::string hub() const { return "vld" + suffixe_ + "h"; }
  std::string dans_hub(const std::string& c) const { return "ip netns exec " + hub() + " " + c; }

  std::string suffixe_;
  std::vector<std::string> faits_;
  int nombre_ = 0;
};

}  // namespace valdore::essai
