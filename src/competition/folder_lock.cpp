/*
 * Guards a competition folder through small files kept inside it: a lock file, mark files that
 * each carry one text value, and a one-line permission for opening by file. Marks are written
 * through the value printer and read back through the value reader, so both sides must keep the
 * same format. A change of permission goes to the file first and is then mirrored in the open
 * competition as client_serveur_oblige.
 */
#include "competition/folder_lock.h"

#include "base/console.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "platform/file_lock.h"
#include "platform/os.h"

namespace valdore {

namespace {

// One lock object serves the whole program: taking, releasing and the held test all go through it,
// whatever folder was named.
VerrouFichier& verrou() {
  static VerrouFichier v;
  return v;
}

// The readable text of a text value ("..." with its quotes doubled as the reader expects).
std::string texte_valeur(const std::string& texte) {
  Alo* v = new Chaine(texte);
  std::string r = AloToStrOpt("R", v);
  liberer(v);
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The lock

bool prendre_verrou_competition(const std::string& dossier) {
  std::string erreur;
  const std::string chemin = joindre_chemin(dossier, FICHIER_VERROU);
  if (verrou().prendre(chemin, dossier + FIN_LIGNE, &erreur)) return true;
  tracer_dvpt("WARN " + erreur + " while opening(write) file " + chemin);
  return false;
}

void liberer_verrou_competition() { verrou().liberer(); }

bool verrou_competition_tenu() { return verrou().tenu(); }

bool verrou_competition_libre(const std::string& dossier) {
  return verrou_libre(joindre_chemin(dossier, FICHIER_VERROU));
}

// ---------------------------------------------------------------------------------------
// The marks

bool ecrire_marque(const std::string& dossier, const char* nom_marque, const std::string& source) {
  std::string erreur;
  if (ecrire_fichier_sur(joindre_chemin(dossier, nom_marque), texte_valeur(source) + FIN_LIGNE,
                         &erreur))
    return true;
  erreur_console("ERROR " + erreur);
  return false;
}

std::optional<std::string> lire_marque(const std::string& dossier, const char* nom_marque) {
  const std::string chemin = trouver_fichier(joindre_chemin(dossier, nom_marque));
  if (chemin.empty()) return std::nullopt;
  std::optional<std::string> octets = lire_fichier(chemin);
  if (!octets) return std::nullopt;
  Alo* v = StrToAloSur(*octets);
  // A mark whose content yields no value still counts as present and gives empty text; nullopt is
  // kept for a file that is missing or cannot be read.
  if (!v) return std::string();
  std::string r = est_chaine(v) ? texte_atome(v) : AloToTexte(v);
  // Freed only when its count is zero, since a value with another count is still held elsewhere.
  if (compte(v) == 0) liberer(v);
  return r;
}

bool marque_presente(const std::string& dossier, const char* nom_marque) {
  return !trouver_fichier(joindre_chemin(dossier, nom_marque)).empty();
}

bool supprimer_marque(const std::string& dossier, const char* nom_marque) {
  const std::string chemin = trouver_fichier(joindre_chemin(dossier, nom_marque));
  // A mark that is already absent counts as removed.
  return chemin.empty() || supprimer_fichier(chemin);
}

bool ecrire_marque_erreur(const std::string& dossier) {
  // Read back by lire_marque, this gives "echec_sauvegarde". No error text is collected, so a
  // failed write shows only in the result.
  return ecrire_fichier_sur(joindre_chemin(dossier, FICHIER_ERREUR),
                            texte_valeur("echec_sauvegarde") + FIN_LIGNE);
}

// ---------------------------------------------------------------------------------------
// The permission

bool ouverture_par_fichier_interdite(const std::string& dossier) {
  const std::string chemin = trouver_fichier(joindre_chemin(dossier, FICHIER_DROIT));
  if (chemin.empty()) return false;
  std::optional<std::string> octets = lire_fichier(chemin);
  if (!octets) {
    tracer_dvpt("WARN cannot read file " + chemin);
    return false;
  }
  std::string ligne = octets->substr(0, octets->find_first_of("\r\n"));
  const size_t egal = ligne.find('=');
  if (egal == std::string::npos || egal + 1 >= ligne.size()) return false;
  // Only the first character after the equals sign decides: "canread=0" forbids, "canread=1"
  // allows. The word before the sign is not checked, and an empty value has already been answered
  // as allowed.
  return ligne[egal + 1] != '1';
}

bool fixer_ouverture_par_fichier(bool interdire) {
  const std::string chemin = joindre_chemin(repertoire_competition(), FICHIER_DROIT);
  std::string erreur;
  // The folder is tested first, so no write is tried when there is none.
  if (repertoire_competition().empty() ||
      !ecrire_fichier_sur(chemin, std::string("canread=") + (interdire ? "0" : "1") + FIN_LIGNE,
                          &erreur)) {
    // The permission stays what the file says: the competition keeps its mirror of it.
    tracer_dvpt("WARN " + erreur + " while opening(write) file " + chemin);
    attention(message_chemin("fic_non_ecrit", chemin));
    return false;
  }
  Alo* c = competition_courante();
  Symbole* cle = StrToSym("client_serveur_oblige");
  // Permission is stored as absence: the property is either vrai or removed, not set to a false
  // value.
  if (interdire)
    put_prop(c, sym_vrai(), cle);
  else
    del_prop(c, cle, true);
  marquer_modifiee();
  return true;
}

void interdire_ouverture_par_fichier(bool depuis_menu) {
  if (!depuis_menu) {
    // Outside the menu nothing is asked and opening by file is allowed.
    fixer_ouverture_par_fichier(false);
    return;
  }
  const bool oui = question_jaune(texte_maj("InterdireouvertureparfichierQ1") + "\r" +
                                      texte_maj("InterdireouvertureparfichierQ2"),
                                  true);
  fixer_ouverture_par_fichier(oui);
}

}  // namespace valdore
