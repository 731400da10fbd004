/*
 * Records, cancels and describes a team's substitution in its relay match, whether a referee
 * commands it or an apparatus asks for it. A team and a bout are first turned into an
 * InfoRemplacant: its cote finds the team's composition, its indice the place in the remplacement
 * list, which element reads and poser rewrites. Commands given by hand then pass through
 * apres_changement, which refreshes the piste and stores the match state. A request from the
 * apparatus stops after poser, and its result tells the caller whether the list changed. The list
 * helpers need a current match, so their callers test rencontre first.
 */
#include "referees_pistes/piste_substitutes.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste_screen.h"
#include "tables/team_entry.h"
#include "tables/team_matches.h"

#include <cctype>

namespace valdore {

namespace {

// Nil without a current match, even if objet_match is still set.
Alo* rencontre(FichePiste& f) { return f.match_en_cours() ? f.objet_match : nullptr; }

// The team match's lists can run in the opposite order to liste_match: in a pool with ind_prem_eq
// at 1, team 0 is side 1 of the lists. Lists are read by this side, names by the team index
// itself.
int cote_de(FichePiste& f, int equipe) {
  return f.poule && f.ind_prem_eq == 1 ? 1 - equipe : equipe;
}

Alo* composition(FichePiste& f, int cote) {
  return nieme(get_prop(rencontre(f), sym("tireur")), cote);
}

// The substitute of the team (nil when none).
Alo* remplacant(FichePiste& f, const InfoRemplacant& i) {
  // Substitutes stand right after the titulars, counted from 0: place 3 in an ordinary team, and
  // in mixed teams place 4 for the boy and 5 for the girl.
  return nieme(composition(f, i.cote), i.fille ? i.taille + 1 : i.taille);
}

int element(FichePiste& f, int n) {
  Alo* v = nieme(get_prop(rencontre(f), sym("remplacement")), n);
  // A missing or non-integer element reads as 0, so a recorded bout is recognised by being greater
  // than 0.
  return v && v->genre() == Genre::entier ? static_cast<int>(static_cast<Entier*>(v)->valeur) : 0;
}

// A copy of remplacement with element n set (nil clears).
void poser(FichePiste& f, int n, Alo* v) {
  Alo* m = rencontre(f);
  // The change goes into a copy that then replaces the property, so whoever still holds the old
  // list sees it unchanged.
  Alo* copie = copylist(get_prop(m, sym("remplacement")));
  set_nieme(copie, n, v);
  put_prop(m, copie, sym("remplacement"));
}

std::string nom_equipe(FichePiste& f, int equipe) {
  return get_prop_texte(nieme(f.liste_match, equipe), sym("nom"));
}

// What follows a recorded change: the piste, its screen and displays, the bout published.
void apres_changement(FichePiste& f, const char* journal) {
  afficher_match_piste(f, false);
  envoyer_changements_ecran(f);
  enregistrer_etat_match(f, true, true, true, false, 0, "");
  if (f.automatique && piste_connectee_ip(f)) console_log(journal);
  envoyer_etat_afficheurs(f);
}

}  // namespace

void suivre_remplacement_recu(FichePiste& f, const char* journal) { apres_changement(f, journal); }

// One switch for all pistes, returned by reference so that the table's menu can flip it in place.
bool& remplacant_manuel() {
  static bool m = true;
  return m;
}

// The result i is complete only when this returns true: without a match it is left untouched, and
// for a bout outside the order it is only partly filled.
bool info_remplacant(FichePiste& f, int assaut, int equipe, InfoRemplacant& i) {
  if (est_equipes_armes_mixtes() || !rencontre(f)) return false;
  i = InfoRemplacant{};
  i.cote = cote_de(f, equipe);
  i.indice = i.cote;
  i.ordre = AloToTexte(nieme(get_prop(rencontre(f), sym("ordre_des_matches")), i.cote));
  if (est_equipes_mixtes()) {
    i.taille = 4;
    if (assaut < 1 || assaut > static_cast<int>(i.ordre.size())) return false;
    // The order holds one digit per bout, counted from 1 here. With an order beginning 15263, bout
    // 5 is fenced by number 3, a girl, so side 0 uses element 4 of remplacement instead of element
    // 0.
    i.fille =
        std::string("3478").find(i.ordre[static_cast<size_t>(assaut - 1)]) != std::string::npos;
    if (i.fille) i.indice += 4;
    i.suffixe = " (" + texte(i.fille ? "filles" : "garcons") + ")";
  }
  return true;
}

// Here the caller chooses boys or girls, so the places are worked out without a bout and without
// reading the relay order.
std::string decrire_remplacant(FichePiste& f, int equipe, bool filles, int& etat) {
  etat = -1;
  if (est_equipes_armes_mixtes()) return "";
  if (!rencontre(f)) return texte_maj("pas_match_en_cours");
  InfoRemplacant i;
  i.cote = cote_de(f, equipe);
  i.indice = i.cote;
  i.taille = est_equipes_mixtes() ? 4 : 3;
  if (est_equipes_mixtes()) {
    i.fille = filles;
    if (filles) i.indice += 4;
    i.suffixe = " (" + texte(filles ? "filles" : "garcons") + ")";
  }
  const std::string nom = nom_equipe(f, equipe);
  Alo* r = remplacant(f, i);
  if (!r) {
    etat = 0;
    return nom + " : " + texte_maj("pasRemplacant") + i.suffixe;
  }
  const int n = element(f, i.indice);
  if (n > 0) {
    const int retour = element(f, i.indice + 2);
    etat = retour > 0 ? 3 : 2;
    // The return is stored as the titular's first bout, so the substitute's last one is the bout
    // before: in from 4 with a return at 7 reads (4 -> 6), and without a return (4...).
    return nom + ", " + texte_maj("remplacementFait") + i.suffixe + " : " +
           get_prop_texte(r, sym("nom")) + " (" + std::to_string(n) +
           (retour > 0 ? " -> " + std::to_string(retour - 1) : std::string("...")) + ")";
  }
  etat = 1;
  return nom + ", " + texte_maj("pasRemplacement") + i.suffixe;
}

// A negative bout opens a box that starts from the current round; that answer counts as consent,
// so the confirmation further down is put only when the caller gave the bout.
bool mettre_remplacant(FichePiste& f, int equipe, int assaut) {
  const bool demande = assaut < 0;
  if (demande) {
    int n = f.round;
    bool ok = false;
    lire_entier(message("PrendRemplacantEnX", new Chaine(nom_equipe(f, equipe))), n, ok);
    if (!ok) return false;
    assaut = n;
  }
  InfoRemplacant i;
  if (!info_remplacant(f, assaut, equipe, i)) {
    attention(texte("erreur"));
    return false;
  }
  Alo* r = remplacant(f, i);
  if (!r) {
    information(texte_maj("pasRemplacant") + i.suffixe);
    return false;
  }
  // One substitution per place: a second is refused even after the titular has come back, until
  // oter_remplacant clears the first.
  if (const int b = element(f, i.indice); b > 0) {
    information(message("UseDejaRemplacant", IntToEnt(b)) + "\r" + get_prop_texte(r, sym("nom")));
    return false;
  }
  if (!demande && !question(message("PrendRemplacantNow", new Chaine(nom_equipe(f, equipe))), true))
    return false;
  poser(f, i.indice, IntToEnt(assaut));
  apres_changement(f, "MettreRemplacant, envoi de DISP sans scores");
  information(message("remplacant_pris",
                      liste2(new Chaine(get_prop_texte(r, sym("nom"))), IntToEnt(assaut))));
  return true;
}

// In mixed teams the bout entered also decides whether the boys' or the girls' substitution is
// ended.
bool remettre_titulaire(FichePiste& f, int equipe) {
  int n = f.round;
  bool ok = false;
  lire_entier(message("RemettreTitulaireEnX", new Chaine(nom_equipe(f, equipe))), n, ok);
  if (!ok) return false;
  InfoRemplacant i;
  if (!info_remplacant(f, n, equipe, i)) {
    attention(texte("erreur"));
    return false;
  }
  const int a = element(f, i.indice);
  if (a <= 0) {
    information(texte_maj("PasUseRemplacant") + i.suffixe);
    return false;
  }
  // A return at the very bout of entry leaves the substitute nothing to fence, so the whole
  // substitution is cancelled; an earlier return is refused.
  if (n == a) return oter_remplacant(f, equipe, i.fille);
  if (n < a) {
    attention(texte("erreur"));
    return false;
  }
  poser(f, i.indice + 2, IntToEnt(n));
  apres_changement(f, "RemettreTitulaire, envoi de DISP sans scores");
  return true;
}

bool oter_remplacant(FichePiste& f, int equipe, bool filles) {
  if (est_equipes_armes_mixtes() || !rencontre(f)) return false;
  const int indice = cote_de(f, equipe) + (filles ? 4 : 0);
  if (element(f, indice) <= 0) {
    std::string suffixe;
    if (est_equipes_mixtes()) suffixe = " (" + texte(filles ? "filles" : "garcons") + ")";
    information(texte_maj("PasUseRemplacant") + suffixe);
    return false;
  }
  poser(f, indice, nullptr);
  // The entry and the return are cleared together, otherwise an old return would be attached to
  // the next substitution.
  poser(f, indice + 2, nullptr);
  apres_changement(f, "OterRemplacant, envoi de DISP sans scores");
  return true;
}

// Problems are written to the log or the trace and no box is opened, unlike in the commands given
// by hand.
bool demande_remplacant(FichePiste& f, int equipe, const std::string& reserve) {
  if (reserve != "R") return false;
  InfoRemplacant i;
  if (!info_remplacant(f, f.round, equipe, i)) {
    // The text is split after the escape because a hexadecimal escape takes in every hex digit
    // that follows, and the a of the next piece is one.
    console_log(
        "Demande rempla\xE7"
        "ant Cyrano, mauvais no d'assaut ou pas d'ordre des matchs : " +
        std::to_string(f.round));
    return false;
  }
  if (!remplacant(f, i)) {
    tracer_message_appareil(
        "Cyrano, il n'y a pas de rempla\xE7"
        "ant dans l'\xE9"
        "quipe, cote=" +
        std::to_string(equipe));
    return false;
  }
  std::string ligne = texte_maj("piste") + " " + f.nom + ", ";
  if (f.tableau) ligne += message("rempla_equipe", new Chaine(nom_equipe(f, equipe))) + ", ";
  if (remplacant_manuel()) {
    std::string a_faire = texte("remplacementAFaire");
    // Accented letters can be negative as plain char, which toupper does not accept, hence the
    // cast.
    for (char& c : a_faire) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    console_et_piste(1, ligne + a_faire);
    return false;
  }
  console_et_piste(
      1, ligne + texte("round") + " " + std::to_string(f.round) + ", " + texte("remplacementFait"));
  const int q = element(f, i.indice);
  const std::string trace =
      "Demande ### rempla\xE7"
      "ant Cyrano, mode 'une fois', ";
  // A repeated request changes nothing once the substitute's bout is reached, but a later recorded
  // entry is brought forward: with 7 recorded, a request at round 5 stores 5.
  if (q > 0 && f.round >= q) {
    tracer_message_appareil(trace +
                            "on ne fait rien (il y a d\xE9"
                            "j\xE0"
                            " un rempla\xE7"
                            "ant), cote=" +
                            std::to_string(i.indice) + " assaut=" + std::to_string(f.round));
    return false;
  }
  poser(f, i.indice, IntToEnt(f.round));
  tracer_message_appareil(trace + "on met un remplacant (pas encore mis), cote=" +
                          std::to_string(i.indice) + " assaut=" + std::to_string(f.round));
  return true;
}

// True means that the name was recognised, even when the command itself was refused or cancelled.
bool commande_remplacant(FichePiste& f, const std::string& nom) {
  if (nom == "MettreRemp0" || nom == "MettreRemp1")
    return mettre_remplacant(f, nom.back() - '0', f.round), true;
  // The team digit stands in the middle of these names, at position 10 here and at 8 in
  // OterRemp0fille.
  if (nom == "MettreRemp0AssautX" || nom == "MettreRemp1AssautX")
    return mettre_remplacant(f, nom[10] - '0', -1), true;
  if (nom == "RemettreTitulaire0" || nom == "RemettreTitulaire1")
    return remettre_titulaire(f, nom.back() - '0'), true;
  if (nom == "OterRemp0" || nom == "OterRemp1")
    return oter_remplacant(f, nom.back() - '0', false), true;
  if (nom == "OterRemp0fille" || nom == "OterRemp1fille")
    return oter_remplacant(f, nom[8] - '0', true), true;
  if (nom == "decrireEquipe") {
    for (int e = 0; e < 2; ++e) {
      int etat = 0;
      console_piste(0, decrire_remplacant(f, e, false, etat));
    }
    return true;
  }
  return false;
}

}  // namespace valdore
