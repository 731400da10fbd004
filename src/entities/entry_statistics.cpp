/*
 * Counts and describes the competitors' table for two outputs. The entry statistics turn presence,
 * ranking and continent counts into text lines and hand them to the document window with a
 * version. The exit report walks the data rows once, taking for each competitor the status
 * recorded in `afe_ici` or, failing that, the stored `status`, and adds up the totals that head
 * the text. Statuses go through statut_depuis_affiche before they are compared, so a stored symbol
 * and its displayed letter count alike. Nothing is cached: the table is looked up again at each
 * command and may be absent.
 */
#include "entities/entry_statistics.h"

#include "base/code_page.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "entities/competitor_status.h"
#include "entities/document_versions.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/row_operations.h"
#include "entities/table_setup.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "services/document_services.h"
#include "services/pool_services.h"

#include <vector>

namespace valdore {

namespace {

TFicheEntites* table_des_competiteurs() { return fiche_table(table_competiteurs()); }

// Abandon, forfeit or exclusion, stored or in its one-letter displayed form.
bool hors_combat(Alo* statut) {
  // No status at all means still in combat; the test for null comes before the conversion.
  Alo* s = statut ? statut_depuis_affiche(statut) : nullptr;
  return s && (s == sym("abandon") || s == sym("forfait") || s == sym("exclusion"));
}

// The flag may be held as the symbol `oui` or as the true symbol; any other value, nil included,
// reads as no.
bool oui(Alo* v) { return v && (v == sym("oui") || v == sym_vrai()); }

}  // namespace

std::string texte_participants(const std::string& cle) {
  // The argument lives on the stack and the list only points to it. Hence only the list's cells
  // are freed, and only after message() has built its text.
  Chaine argument(est_individuelle() ? texte_pluriel("participant") : texte_pluriel("equipe"));
  Alo* args = liste1(&argument);
  const std::string r = message(cle, args);
  liberer_cellules(args);
  return r;
}

std::vector<std::string> lignes_statistiques_engages(TFicheEntites& t) {
  std::vector<std::string> l;
  l.push_back(texte_participants("Nb_total") + ": " + std::to_string(nb_presents(t)));
  l.push_back(texte_participants("Nb_parmi_32") + ": " + std::to_string(nb_dans_32_FIE(t)));
  l.push_back("");
  const std::pair<const char*, const char*> continents[] = {
      {"AFR", "Nb_afrique"}, {"AMN", "Nb_AmeriqueNord"}, {"AMS", "Nb_AmeriqueSud"},
      {"ASI", "Nb_asie"},    {"EUR", "Nb_europe"},       {"OCE", "Nb_oceanie"}};
  // A continent without competitors gets no line, whereas the total and the first-32 lines are
  // written even at 0.
  for (const auto& [code, cle] : continents) {
    const int n = nb_continent(t, code);
    if (n > 0) l.push_back(texte_participants(cle) + ": " + std::to_string(n));
  }
  return l;
}

void statistiques_engages() {
  // Runs before the lines are computed further down, so that the continent counts see the
  // completed nations.
  completer_nations();
  TFicheEntites* t = table_des_competiteurs();
  if (!t) return;
  Alo* classe = t->classe_table;
  const std::string suffixe = "statistiques";
  // Only the official-rules mode manages versions, and not while a global document is being
  // produced. This step must stay ahead of lire_version_document, so that the version read for the
  // document is the one left by it.
  if (mode_FIE() && !services_documents().document_global_en_cours()) {
    if (gerer_version_document(suffixe, classe, suffixe, texte_maj("statistiques"),
                               texte_maj("statistiques")))
      marquer_modifiee();
  }
  const VersionDocument v = lire_version_document(suffixe, classe);
  std::vector<Alo*> valeurs;
  for (const std::string& l : lignes_statistiques_engages(*t)) valeurs.push_back(StrToChaine(l));
  Alo* lignes = TListToListe(valeurs);
  ouvrir_document_version("." + texte_maj("statistiques"), lignes, v,
                          mode_FIE() ? "FE_FIE_0016" : "");
}

// The medical flag matters for an abandonment only: `abandon` gives MED with it and DNF without,
// while a forfeit stays DNS and an exclusion EXC either way. A status that converts to nothing
// gives an empty text without brackets.
std::string texte_statut_sortie(Alo* statut, bool medical) {
  Alo* s = statut_depuis_affiche(statut);
  std::string code;
  if (s == sym("abandon"))
    code = medical ? "MED" : "DNF";
  else if (s == sym("forfait"))
    code = "DNS";
  else if (s == sym("exclusion"))
    code = "EXC";
  const std::string t = majuscules(s ? texte(AloToStr(s)) : std::string());
  return code.empty() ? t : t + " (" + code + ")";
}

std::string texte_sans_rang(bool termine) {
  return " : " + texte_maj(termine ? "sans_rang" : "sans_rang_en_fin");
}

// The lines are gathered first and the heading is put together afterwards, because its three
// totals are known only once every row has been read. Each competitor line begins with "\r"
// instead of ending with it.
std::string rapport_statuts(TFicheEntites& t) {
  Alo *etat = nullptr, *sous = nullptr;
  int tour = 0;
  services_poules().etat_formule(etat, sous, tour);
  // Only the state of the formula is used here; it picks between the two wordings of
  // texte_sans_rang.
  const bool termine = etat == sym("termine");
  int abandons = 0, forfaits = 0, exclusions = 0;
  // Called just before a line is written, and only with a status that passed hors_combat, so the
  // totals add up to the number of competitors listed.
  auto compter = [&](Alo* s) {
    s = statut_depuis_affiche(s);
    if (s == sym("abandon"))
      ++abandons;
    else if (s == sym("forfait"))
      ++forfaits;
    else if (s == sym("exclusion"))
      ++exclusions;
  };
  const std::string classe = " : " + texte("classe");
  std::string lignes;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    Alo* stocke = get_prop(e, sym("status"));
    // A row is kept when the entity is in the competition, or when it is marked present and its
    // stored status is out of combat. With `dans_compe` empty and a stored forfeit, a present
    // fencer is therefore examined and an absent one skipped.
    if (!get_prop(e, sym("dans_compe")) &&
        !(get_prop(e, sym("presence")) == sym("present") && hors_combat(stocke)))
      continue;
    const bool medical = oui(get_prop(e, sym("medical")));
    Alo* ici = get_prop(e, sym("afe_ici"));
    const bool exclu_stocke = statut_depuis_affiche(stocke) == sym("exclusion");
    // `afe_ici` is a list whose head is the status and whose tail is the place. When it exists it
    // takes precedence over the stored status, which then serves only for the note on
    // disagreement.
    if (consp(ici)) {
      Alo* note_statut = statut_depuis_affiche(car(ici));
      std::string note;
      Alo* utilise = note_statut;
      // The note appears only if the stored status is itself out of combat and differs:
      // abandonment recorded here and exclusion stored gives "abandon -> exclusion" in display
      // texts. It is kept aside and added at the end of the line, on a line of its own.
      if (stocke && statut_depuis_affiche(stocke) != note_statut && hors_combat(stocke)) {
        note = "\r   >>>> " + texte("statut_different") + " : " + texte(AloToStr(note_statut)) +
               " -> " + texte(AloToStr(statut_depuis_affiche(stocke)));
      }
      if (!hors_combat(utilise)) continue;
      compter(utilise);
      lignes +=
          "\r" + nom_et_affiliation(e, nullptr) + "  : " + texte_statut_sortie(utilise, medical);
      // An integer at the head of the place means a round followed by a pool: (2 5) gives round 2,
      // pool 5, and a missing pool is written as 0. Any other head is taken as a phase of the
      // tableau and named by the pool services. An empty place adds nothing.
      Alo* lieu = cdr(ici);
      if (consp(lieu) && est_entier(car(lieu))) {
        Alo* a1 = liste1(car(lieu));
        Alo* a2 = liste1(consp(cdr(lieu)) ? car(cdr(lieu)) : IntToEnt(0));
        lignes += " : " + message("tour_no", a1) + " " + message("poule_no", a2);
        liberer_cellules(a1);
        liberer_cellules(a2);
      } else if (consp(lieu)) {
        lignes += " : " + services_poules().nom_phase_tableau(car(lieu));
      }
      // The order of the cases matters: exclusion comes first, so it gives the no-rank text
      // whatever the other properties say. `un_match_a_tirer` counts for an abandonment only; a
      // forfeit carrying it falls through to the no-rank text.
      Alo* u = statut_depuis_affiche(utilise);
      if (u == sym("exclusion"))
        lignes += texte_sans_rang(termine);
      else if (get_prop(e, sym("no_premier_tour_entier")))
        lignes += " : " + texte("poule_entiere") + classe;
      else if (u == sym("abandon") && get_prop(e, sym("un_match_a_tirer")))
        lignes += " : " + texte("match_tire") + classe;
      else
        lignes += texte_sans_rang(termine);
      lignes += note;
    } else if (hors_combat(stocke)) {
      compter(stocke);
      lignes +=
          "\r" + nom_et_affiliation(e, nullptr) + "  : " + texte_statut_sortie(stocke, medical);
      const std::string different = "  >>>> " + texte("statut_different");
      if (exclu_stocke)
        lignes += texte_sans_rang(termine);
      else if (get_prop(e, sym("no_premier_tour_entier")))
        lignes += " : " + texte("poule_entiere") + classe + different;
      else if (get_prop(e, sym("un_match_tire")))
        lignes += " : " + texte("match_entier") + classe + different;
      else
        lignes += texte_sans_rang(termine) + "  >>>> " + texte_maj("present_ni_ni");
    }
  }
  std::string r = "\r   " + majuscules(texte("sortie_except")) + "\r\r";
  // Medical exits are part of the first total: two DNF and one MED give (DNF+MED)=3.
  r += texte_maj("abandon") + "(DNF+MED)=" + std::to_string(abandons) + "   " + texte("forfait") +
       "(DNS)=" + std::to_string(forfaits) + "   " + texte("exclusion") +
       "(EXC)=" + std::to_string(exclusions);
  r +=
      "\r" + lignes +
      "\r\rDNS=Did Not Start  DNF=Did Not Finish   MED=Medical   EXC=Exclusion NCB=Non-combativity";
  return r;
}

void verifier_statuts(TFicheEntites& t) { afficher_texte_aide(rapport_statuts(t)); }

void installer_statistiques_sorties() {
  // The table is looked up inside the function, at each call, so this can be installed before any
  // table exists; without a table the answer is false. It reads the stored status alone, not
  // `afe_ici`, and stops at the first row out of combat.
  services_sorties_except().competiteur_sorti = [] {
    TFicheEntites* t = table_des_competiteurs();
    if (!t) return false;
    for (int r = 1; r < t->nb_lignes(); ++r)
      if (hors_combat(get_prop(t->entite(r), sym("status")))) return true;
    return false;
  };
}

}  // namespace valdore
