/*
 * Keeps one run-wide settings object for two output channels, files and UDP: each activation first
 * switches the other channel off, then checks its own input and records the verdict. Folder names
 * pass through the same cleaning before they are tested, compared or stored. The counters and the
 * saved folders come from the current competition and fall back to 1 and to empty text when there
 * is none.
 */
#include "web/oris_settings.h"

#include "base/number_helpers.h"
#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"

#include <algorithm>

namespace valdore {

ReglagesOris& reglages_oris() {
  static ReglagesOris r;
  return r;
}

std::string nettoyer_dossier_oris(const std::string& dossier) {
  std::string d = trim_espaces(dossier);
  while (!d.empty() && d.back() == '\\') d.pop_back();
  return d;
}

std::string activer_oris_udp(std::string& ip, std::string& port) {
  desactiver_oris_fichiers();
  ip = trim_espaces(ip);
  port = trim_espaces(port);
  if (!adresse_ipv4_valide(ip)) return "IP_incorrect";
  // A port of the UDP range only: 1 to 65535.
  const int numero = lire_port(port);
  if (numero < 0) return "port_incorrect";
  ReglagesOris& r = reglages_oris();
  // Written only once both checks have passed, so a refused address or port leaves the stored pair
  // as it was.
  r.ip = ip;
  r.port = numero;
  r.udp_actif = true;
  return std::string();
}

void desactiver_oris_udp() { reglages_oris().udp_actif = false; }

void desactiver_oris_fichiers() {
  ReglagesOris& r = reglages_oris();
  r.fichiers_actif = r.dossier_ok = r.dossier_svg_ok = false;
}

ActivationFichiersOris activer_oris_fichiers(const std::string& dossier,
                                             const std::string& dossier_svg) {
  desactiver_oris_udp();
  ReglagesOris& r = reglages_oris();
  ActivationFichiersOris a;
  const std::string d1 = nettoyer_dossier_oris(dossier), d2 = nettoyer_dossier_oris(dossier_svg);
  auto tester = [](const std::string& d, bool& ok, std::string& ligne, std::string& etat) {
    // Set before the early return, so an empty folder clears the verdict of an earlier activation;
    // it gets no message or label.
    ok = !d.empty() && dossier_existe(d);
    if (d.empty()) return;
    ligne = (ok ? "The directory is accessible: " : "The directory is NOT accessible: ") + d;
    etat = ok ? "OK" : "ERROR";
  };
  tester(d1, r.dossier_ok, a.ligne1, a.etat1);
  // Compared after cleaning, so "D:\oris\" duplicates "D:\oris"; two empty folders are not
  // duplicates and get no message.
  if (!d2.empty() && d2 == d1) {
    r.dossier_svg_ok = false;
    a.ligne2 = "Duplicated directory";
    a.etat2 = "ERROR";
  } else {
    tester(d2, r.dossier_svg_ok, a.ligne2, a.etat2);
  }
  r.fichiers_actif = r.dossier_ok || r.dossier_svg_ok;
  a.actif = r.fichiers_actif;
  return a;
}

int compteur_oris(const char* cle) {
  Alo* c = competition_courante();
  const std::string t = c ? get_prop_texte(c, StrToSym(cle)) : std::string();
  int n = 0;
  try {
    n = t.empty() ? 0 : std::stoi(t);
  } catch (const std::exception&) {
    n = 0;  // a counter that is not a number counts as none
  }
  // "7" gives 7, while "abc", an empty text, "-3" or no competition all give 1.
  return std::max(1, n);
}

std::string dossier_oris_competition(bool sauvegarde) {
  Alo* c = competition_courante();
  return c ? get_prop_texte(c, StrToSym(sauvegarde ? "repertoireORIS_SVG" : "repertoireORIS"))
           : std::string();
}

void enregistrer_dossiers_oris(const std::string& dossier, const std::string& dossier_svg) {
  Alo* c = competition_courante();
  if (!c) return;
  put_prop_texte(c, nettoyer_dossier_oris(dossier), StrToSym("repertoireORIS"));
  put_prop_texte(c, nettoyer_dossier_oris(dossier_svg), StrToSym("repertoireORIS_SVG"));
  marquer_modifiee();
}

}  // namespace valdore
