/*
 * Brings the installed files up to date in small steps, driven by repeated calls to etape until
 * fini answers true. The first step fetches the published list, the checksums and their signature,
 * then reads the local list. Each step hands at most one outdated entry to installer, which checks
 * path and checksum before ecrire_fichier replaces the file behind a backup. Results gather in
 * succes_ and echecs_, from which finir builds the summary and after which it saves the local
 * list. The free functions are the checks and text conversions those steps rely on.
 */
#include "web/update_files.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "platform/os.h"
#include "platform/signatures.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace valdore {

// ---- checks ----

std::string sha256_hex(const std::string& octets) {
  // Without libcrypto no digest: an empty text, which matches no listed checksum.
  const std::optional<std::string> d = empreinte_sha256(octets);
  if (!d) return std::string();
  static const char* hex = "0123456789abcdef";
  std::string r;
  for (unsigned char c : *d) {
    r += hex[c >> 4];
    r += hex[c & 15];
  }
  return r;
}

bool signature_ed25519_valide(const std::string& pem, const std::string& message,
                              const std::string& signature) {
  return verifier_ed25519(pem, message, signature);
}

// Blanks may stand anywhere, even inside a byte: "4 1" gives the single byte 0x41. An odd number
// of digits or a foreign character fails the whole text, while an empty text succeeds with no
// bytes.
std::optional<std::string> octets_hex(const std::string& texte) {
  std::string chiffres;
  for (char c : texte) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    chiffres += c;
  }
  if (chiffres.size() % 2) return std::nullopt;
  std::string r;
  for (size_t i = 0; i < chiffres.size(); i += 2)
    r += static_cast<char>(std::stoi(chiffres.substr(i, 2), nullptr, 16));
  return r;
}

std::optional<std::map<std::string, std::string>> lire_sommes_maj(const std::string& texte) {
  std::map<std::string, std::string> r;
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find('\n', debut);
    if (fin == std::string::npos) fin = texte.size();
    std::string l = texte.substr(debut, fin - debut);
    debut = fin + 1;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) continue;
    const size_t blanc = l.find(' ');
    // The first blank must come right after 64 characters; a line without a blank gives npos and
    // fails here too.
    if (blanc != 64) return std::nullopt;
    std::string somme = l.substr(0, 64);
    std::transform(somme.begin(), somme.end(), somme.begin(), ::tolower);
    if (!octets_hex(somme) || l.size() <= 65) return std::nullopt;
    // The path keeps its case and its %20, because installer looks it up exactly as published. A
    // path listed twice keeps its last checksum.
    r[l.substr(65)] = somme;
  }
  return r;
}

bool chemin_maj_sur(const std::string& c) {
  if (c.empty() || c[0] == '/' || c.find('\\') != std::string::npos) return false;
  if (c.size() >= 2 && c[1] == ':') return false;
  for (unsigned char ch : c)
    if (ch < 32 || ch == 127) return false;
  // No level may climb out of the program folder, once %20 is read as a blank.
  std::string local = c;
  // Must stay the same replacement as in installer, so that the levels checked here are the ones
  // joined to the program folder there.
  for (size_t i = local.find("%20"); i != std::string::npos; i = local.find("%20", i))
    local.replace(i, 3, " ");
  size_t debut = 0;
  while (debut <= local.size()) {
    size_t fin = local.find('/', debut);
    if (fin == std::string::npos) fin = local.size();
    // Trimming makes "a/%20../b", whose middle level reads " ..", fail just like "a/../b". An
    // empty level between two slashes is refused as well.
    const std::string niveau = trim_espaces(local.substr(debut, fin - debut));
    if (niveau == ".." || niveau == "." || (niveau.empty() && fin < local.size())) return false;
    debut = fin + 1;
  }
  return true;
}

// ---- file forms ----

std::string decoder_b16(const std::string& t) {
  std::string r;
  // With "EB", E counts 4 and B counts 1, so the byte is 4 x 16 + 1 = 65. Letters outside A to P
  // still give some byte and raise no failure.
  for (size_t i = 0; i + 1 < t.size(); i += 2)
    r += static_cast<char>(((t[i] - 'A') & 15) * 16 + ((t[i + 1] - 'A') & 15));
  return r;
}

// Carriage returns fall among the dropped characters, so text that already has CR LF ends is not
// given doubled ones; tabs are lost too. The unsigned comparison keeps accented characters, which
// would be negative as signed char.
std::string texte_en_lignes(const std::string& t) {
  std::string r, ligne;
  for (char c : t) {
    if (c == '\n') {
      r += ligne + "\r\n";
      ligne.clear();
    } else if (static_cast<unsigned char>(c) >= 32) {
      ligne += c;
    }
  }
  if (!ligne.empty()) r += ligne + "\r\n";
  return r;
}

// ---- the update ----

namespace {

std::string prop(Alo* o, const char* cle) { return get_prop_texte(o, StrToSym(cle)); }

// Whether date a is earlier than date b (dates, or their texts when not dates).
bool plus_ancienne(Alo* a, Alo* b) {
  // Equal dates are not earlier, so an entry with an unchanged date is not installed again.
  if (est_date(a) && est_date(b))
    return DateToDateTime(a).en_millisecondes() < DateToDateTime(b).en_millisecondes();
  return AloToStr(a) < AloToStr(b);
}

// Expects the published path: installer works on a copy in which the system folder is renamed and
// ".b16" removed, and neither test would hold on that copy.
bool fichier_programme(const std::string& chemin) {
  std::string m = chemin;
  std::transform(m.begin(), m.end(), m.begin(), ::tolower);
  return m.rfind("systemevaldore10/", 0) == 0 || (m.size() > 4 && m.substr(m.size() - 4) == ".b16");
}

}  // namespace

MiseAJour::~MiseAJour() {
  dereferencer(tete_distantes_);
  dereferencer(locales_);
}

// A telecharger set by the caller replaces the whole request, the time limit included.
ReponseHttp MiseAJour::get(const std::string& url) {
  if (telecharger) return telecharger(url);
  OptionsHttp o;
  o.delai_total_ms = 15000;
  return http_get(url, o);
}

// The path as the lines show it: without the update base, or else without the program folder.
std::string MiseAJour::court(const std::string& chemin) const {
  if (!base.empty() && chemin.rfind(base, 0) == 0) return chemin.substr(base.size());
  const std::string dossier = dossier_appli + "/";
  if (!dossier_appli.empty() && chemin.rfind(dossier, 0) == 0) return chemin.substr(dossier.size());
  return chemin;
}

// The window opens only while both texts are empty, so the test must come before the message is
// added. reussite makes the same test, so whichever logs first opens it. titres_ must already be
// filled.
void MiseAJour::echec(const std::string& message, const std::string& chemin) {
  if (succes_.empty() && echecs_.empty() && ouvrir_fenetre) ouvrir_fenetre(titres_[0]);
  echecs_ += "\n" + message + " " + court(chemin);
  if (ligne) ligne(message + " " + court(chemin));
}

void MiseAJour::reussite(const std::string& chemin) {
  if (succes_.empty() && echecs_.empty() && ouvrir_fenetre) ouvrir_fenetre(titres_[0]);
  succes_ += "\n " + court(chemin);
  if (ligne) ligne(" " + court(chemin));
}

// False ends the update without a summary. True with distantes_ null, as after a refused
// signature, lets etape go on to finir, which reports the refusal. The titles come first because
// echec may need them.
bool MiseAJour::demarrer() {
  demarre_ = true;
  const char* defauts[3] = {"Updating some files", "Successful Updates", "Updates that failed"};
  const char* cles[3] = {"maj_fichiers", "maj_succes", "maj_echecs"};
  for (int i = 0; i < 3; ++i) {
    const std::string t = texte(cles[i]);
    titres_[i] = t.empty() || t[0] == '?' ? defauts[i] : majuscules_auto(t);
  }
  const ReponseHttp liste = get(base + "update.txt");
  const ReponseHttp sommes = get(base + "update.sha256");
  const ReponseHttp signature = get(base + "update.sha256.sig");
  Alo* distantes = liste.echec == EchecHttp::aucun && liste.code == 200
                       ? StrToAloSur(controles_en_espaces(liste.corps))
                       : nullptr;
  if (!distantes || !consp(distantes)) {
    liberer_var(distantes);
    tracer_dvpt("Echec de la recherche des mises \xe0 jour de fichiers");
    return false;
  }
  // distantes_ advances through the list while tete_distantes_ keeps its head, and the reference
  // taken on the head holds the entries until the end.
  tete_distantes_ = distantes_ = distantes;
  incr_compte(tete_distantes_);
  // Nothing is installed unless the maker signed the checksums of the files.
  const std::optional<std::string> sig = octets_hex(signature.corps);
  const auto lues = lire_sommes_maj(sommes.corps);
  // The signature is verified on the checksum list exactly as received, not on the parsed map,
  // since a single changed byte must make it fail.
  if (sommes.code != 200 || signature.code != 200 || !sig || !lues ||
      !signature_ed25519_valide(cle_publique, sommes.corps, *sig)) {
    echec(texte_maj("maj_signature_refusee"), base + "update.sha256");
    distantes_ = nullptr;
    return true;
  }
  sommes_ = *lues;
  locales_ = lire_fichier_alo(liste_locale);
  // A null local list passes: each published entry then counts as new, and entree_suivante builds
  // the list as files are installed.
  if (locales_ && !consp(locales_)) {
    console(liste_locale +
            " contains \"no\", so updates are not applied (delete to apply updates).");
    liberer_var(locales_);
    return false;
  }
  incr_compte(locales_);
  return true;
}

Alo* MiseAJour::entree_locale(const std::string& chemin) {
  for (Alo* l = locales_; consp(l); l = cdr(l))
    if (minuscule_trim(prop(car(l), "chemin")) == minuscule_trim(chemin)) return car(l);
  return nullptr;
}

// Moves past entries that are up to date without ending the step, then tries one installation and
// returns whether it worked or not. An entry is taken off before it is tried, so a failing file
// cannot block those behind it.
void MiseAJour::entree_suivante() {
  while (!arrete_ && consp(distantes_)) {
    Alo* e = car(distantes_);
    distantes_ = cdr(distantes_);
    const std::string chemin = prop(e, "chemin");
    Alo* locale = entree_locale(chemin);
    if (locale && !plus_ancienne(get_prop(locale, StrToSym("date")), get_prop(e, StrToSym("date"))))
      continue;
    if (installer(e)) {
      if (!locale) {
        locale = StrToAloSur("{[chemin \"\"]}");
        Alo* cellule = cons(locale, nullptr);
        if (!locales_) {
          locales_ = cellule;
          incr_compte(locales_);
        } else {
          Alo* fin = locales_;
          while (consp(cdr(fin))) fin = cdr(fin);
          rplacd(fin, cellule);
        }
      }
      // Reached only after a successful installation. A failed file keeps its old local date, or
      // stays unlisted, so a later update tries it again.
      for (const char* k : {"date", "type", "chemin"}) copier_prop(e, StrToSym(k), locale);
    }
    return;
  }
}

// The order matters: the path is checked before anything is fetched, the checksum before the
// operator is asked, and nothing on disk changes until all have passed.
bool MiseAJour::installer(Alo* entree) {
  const std::string chemin = prop(entree, "chemin");
  const std::string url = base + chemin;
  if (!chemin_maj_sur(chemin)) {
    echec("Refused path", chemin);
    return false;
  }
  std::string local = chemin;
  for (size_t i = local.find("%20"); i != std::string::npos; i = local.find("%20", i))
    local.replace(i, 3, " ");
  // The prefix with its slash has 17 characters; taking the rest from position 16 keeps the slash,
  // so "SystemeValdore10/a.txt" becomes the local system folder's name plus "/a.txt".
  if (minuscule_trim(local.substr(0, 17)) == "systemevaldore10/")
    local = nom_dossier_systeme + local.substr(16);
  const bool b16 = local.size() > 4 && minuscule_trim(local.substr(local.size() - 4)) == ".b16";
  if (b16) local.resize(local.size() - 4);
  const std::string cible = joindre_chemin(dossier_appli, local);
  const ReponseHttp r = get(url);
  // An error can arrive with code 200, so the body is searched for error marks as well.
  if (r.echec != EchecHttp::aucun || r.code != 200 || r.corps.rfind("<br>", 0) == 0 ||
      r.corps.find("false|error") != std::string::npos) {
    echec("Cannot download", url);
    return false;
  }
  // The checksum is that of the body as downloaded, before ".b16" decoding or the rewriting of
  // line ends, and is looked up by the published path, not the local one.
  const auto somme = sommes_.find(chemin);
  if (somme == sommes_.end() || somme->second != sha256_hex(r.corps)) {
    echec("Bad checksum", url);
    return false;
  }
  if (fichier_programme(chemin) &&
      !question(texte_maj("maj_remplacer_programme") + "\n" + local, false)) {
    echec("Not replaced", local);
    return false;
  }
  return ecrire_fichier(cible, r.corps, b16);
}

bool MiseAJour::ecrire_fichier(const std::string& cible, const std::string& corps, bool b16) {
  std::string sauvegarde;
  const size_t point = cible.rfind('.');
  if (fichier_existe(cible) && point != std::string::npos && point > cible.rfind('/')) {
    // For "d/a.txt" the backup is "d/a.~txt". It remains after a success, and the next replacement
    // deletes it first because its name must be free for the rename.
    sauvegarde = cible.substr(0, point + 1) + "~" + cible.substr(point + 1);
    if (fichier_existe(sauvegarde) && !supprimer_fichier(sauvegarde)) {
      echec("Cannot delete", sauvegarde);
      return false;
    }
    if (!renommer_fichier(cible, sauvegarde)) {
      echec("Cannot rename", cible);
      return false;
    }
  }
  // Any failure from here on puts the backup back.
  auto restaurer = [&] {
    // An empty name means that no backup was made, so there is nothing to put back. The partly
    // written target is deleted first to free its name.
    if (sauvegarde.empty()) return;
    supprimer_fichier(cible);
    if (renommer_fichier(sauvegarde, cible))
      echec("RESTORE FILE", cible);
    else
      echec("#### CANNOT RESTORE", cible);
  };
  if (!creer_dossier(dossier_de(cible))) {
    echec("Cannot create directory", dossier_de(cible));
    restaurer();
    return false;
  }
  if (!ecrire_fichier_sur(cible, b16 ? decoder_b16(corps) : texte_en_lignes(corps))) {
    echec("Cannot save", cible);
    restaurer();
    return false;
  }
  reussite(cible);
  // Only noted here; finir has the texts loaded again once, after the last file.
  if (minuscule_trim(nom_de(cible)) == minuscule_trim(fichier_textes)) textes_ = true;
  return true;
}

// Runs once, after the last entry or a stop. The local list is saved before its reference is given
// up, and only when something was logged. The closing word is added only if no entry is left, so a
// stopped update lacks it.
void MiseAJour::finir() {
  fini_ = true;
  if (!succes_.empty() || !echecs_.empty()) {
    resume_ = "\n         " + titres_[0];
    if (!succes_.empty()) resume_ += "\n\n" + titres_[1] + " : " + succes_;
    if (!echecs_.empty()) resume_ += "\n\n" + titres_[2] + " : " + echecs_;
    if (!consp(distantes_)) resume_ += "\n\n" + texte_maj("termine");
    if (locales_) ecrire_fichier_alo(true, liste_locale, locales_, false);
    if (ligne) ligne(resume_);
  }
  if (textes_ && textes_remplaces) textes_remplaces();
  dereferencer(tete_distantes_);
  dereferencer(locales_);
  distantes_ = nullptr;
}

void MiseAJour::etape() {
  // Questions and callbacks run inside a step; a call to etape made from one of them returns here
  // instead of starting a second installation.
  if (occupe_ || fini_) return;
  occupe_ = true;
  if (!demarre_ && !demarrer()) {
    fini_ = true;
    dereferencer(tete_distantes_);
    distantes_ = nullptr;
    occupe_ = false;
    return;
  }
  entree_suivante();
  // Tested after the installation, so the step that handles the last entry also finishes the
  // update.
  if (arrete_ || !consp(distantes_)) finir();
  occupe_ = false;
}

}  // namespace valdore
