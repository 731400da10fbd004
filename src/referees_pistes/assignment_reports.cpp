/*
 * Builds the plain text reports of an assignment, saves them in a folder beside the competition
 * and opens them on the desktop. The texte_ functions only return strings, while the rapport_
 * functions choose a file name and hand the text to ecrire_rapport. An empty path from these means
 * that no report was written. The report on little activity reads its totals from the referee
 * entities, so it belongs on the main thread.
 */
#include "referees_pistes/assignment_reports.h"

#include "base/code_page.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/desktop.h"
#include "platform/os.h"
#include "referees_pistes/assignment_rows.h"

#include <algorithm>

namespace valdore {

namespace {

const char* fin = "\r\n";

std::string entete(const std::string& titre) {
  return "        " + titre_ligne_competition(competition_courante(), 200) + fin + fin +
         "        " + majuscules(titre) + fin;
}

// Puts the piste word before the text unless it already contains "piste" or "podium" in either
// case: "3" gets the word, "Podium" stays alone. The lower-case copy serves only the search, so
// the text keeps its own case.
std::string libelle_piste(const std::string& p) {
  std::string m = p;
  for (char& ch : m)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  if (m.find("podium") != std::string::npos || m.find("piste") != std::string::npos) return p;
  return texte_maj("piste") + " " + p;
}

std::string groupe(const ArbitreAffect& a) {
  return a.groupe ? " (" + texte("groupe") + " " + std::string(1, a.groupe) + ")" : std::string();
}

std::string affil_courte(const ArbitreAffect& a, int champ) {
  std::string af = a.affil_courte[std::clamp(champ, 0, 2)];
  // Cuts to five bytes and marks the cut with a point: "Bordeaux" becomes "Borde.", while a name
  // of five bytes stays whole.
  if (af.size() > 5) af = af.substr(0, 5) + ".";
  return af;
}

}  // namespace

// Returns the path of the report, or an empty string when there is no folder or the write fails.
// The document is opened only after a successful write.
std::string ecrire_rapport(const std::string& nom, const std::string& texte_rapport) {
  const std::string d = dossier_auxiliaire_rapports();
  if (d.empty()) return std::string();
  const std::string chemin = d + "/" + nom;
  if (!ecrire_fichier_dit(chemin, texte_rapport)) return std::string();
  bureau().ouvrir_document(chemin);
  return chemin;
}

// The folder's path is that of the competition with "-AUX" added, and it is created at the first
// need. Without a competition directory, or when creation fails, the result is empty.
std::string dossier_auxiliaire_rapports() {
  const std::string& c = repertoire_competition();
  if (c.empty()) return std::string();
  const std::string d = c + "-AUX";
  if (!dossier_existe(d) && !creer_dossier(d)) return std::string();
  return d;
}

// The total is in tenths: 125 gives "12.5", 5 gives "0.5", -5 gives "-0.5" and 0 gives "0.0". The
// leading zero guarantees a digit before the point.
std::string texte_total_activite(int total) {
  std::string t = std::to_string(total < 0 ? -total : total);
  if (total == 0) t = "00";
  if (t.size() == 1) t = "0" + t;
  return std::string(total < 0 ? "-" : "") + t.substr(0, t.size() - 1) + "." +
         t.substr(t.size() - 1);
}

std::string texte_rapport_arbitres_des_lignes(const ContexteAffect& c, const EtatAffect& e,
                                              int champ) {
  const bool pou = c.modes.poules;
  std::string r = entete(texte(pou ? "ArbitresDesPoules" : "ArbitresDesMatches"));
  // Differs from any pool number and from an empty table name, so the first row written opens with
  // a heading.
  std::string id_prec = "\x01";
  for (size_t i = 0; i < c.lignes.size(); ++i) {
    const LigneAffect& l = c.lignes[i];
    if (i >= e.entrees.size() || !e.entrees[i].presente) continue;
    const std::string id = pou ? std::to_string(l.id_poule) : l.tableau;
    // A heading is written at each change of pool or table, so the rows of one group must be
    // adjacent or its heading appears again.
    if (id != id_prec) {
      r += fin + texte_id(l) + fin;
      id_prec = id;
    }
    if (!pou) r += fin;
    std::string ligne;
    if (!pou) {
      const std::string n = std::to_string(l.numero);
      // The extra space aligns bouts 1 to 9 with those of two digits.
      ligne += n + ") " + (n.size() <= 1 ? " " : "");
    }
    ligne += texte_heure_affectation(l.heure);
    if (!l.piste.empty()) ligne += " - " + libelle_piste(l.piste);
    ligne += " :  ";
    // Pool mode prints side 0 only; match mode prints both sides around a slash, then the two
    // names.
    for (const std::string& a : l.affil_textes[std::clamp(champ, 0, 2)][0]) ligne += a + " ";
    if (!pou) {
      ligne += "/";
      for (const std::string& a : l.affil_textes[std::clamp(champ, 0, 2)][1]) ligne += a + " ";
      ligne += " - ";
      if (!l.noms[0].empty() || !l.noms[1].empty()) ligne += l.noms[0] + " / " + l.noms[1];
    }
    r += ligne + fin;
    std::string arb;
    bool premier = true;
    // The first filled slot opens the line with the referee word and the others follow after a
    // dash. A row without referees leaves an empty line.
    for (size_t s = 0; s < 4; ++s) {
      const int a = e.entrees[i].places[s];
      if (a < 0) continue;
      arb += premier ? texte_maj("arbitre") + " :  " : "  -  ";
      premier = false;
      if (s == 3) arb += texte_maj("video") + ": ";
      const ArbitreAffect& ar = c.arbitres[static_cast<size_t>(a)];
      arb += affil_courte(ar, champ) + ": " + ar.nom + groupe(ar);
    }
    r += arb + fin;
  }
  return r;
}

// niveau sets the detail: 1 gives a line of counts per referee, 2 the name and the totals, 3 also
// each row. The role counts are printed in match mode only, so for pools level 1 leaves just the
// title.
std::string texte_rapport_lignes_des_arbitres(const ContexteAffect& c, const EtatAffect& e,
                                              int niveau, int champ) {
  const bool pou = c.modes.poules;
  std::string r = entete(texte(pou ? "PoulesDesArbitres" : "MatchesDesArbitres")) + fin;
  if (!pou) {
    // Lists each table once, in the order in which the rows first name it.
    std::vector<std::string> faits;
    for (const LigneAffect& l : c.lignes)
      if (std::find(faits.begin(), faits.end(), l.tableau) == faits.end()) {
        faits.push_back(l.tableau);
        r += texte_id(l) + fin;
      }
  }
  const VueArbitres vue = vue_arbitres(c, e);
  // The window's list comes first, in its own order; referees who stand on a row without being in
  // the list are added after it, so that none of their rows is lost.
  std::vector<int> ordre = c.liste;
  for (size_t a = 0; a < c.arbitres.size(); ++a)
    if (!vue[a].empty() &&
        std::find(ordre.begin(), ordre.end(), static_cast<int>(a)) == ordre.end())
      ordre.push_back(static_cast<int>(a));
  for (int a : ordre) {
    const std::vector<int>& cles = vue[static_cast<size_t>(a)];
    if (cles.empty()) continue;
    const ArbitreAffect& ar = c.arbitres[static_cast<size_t>(a)];
    if (niveau > 1)
      r += std::string(fin) + ar.nom + "  " + affil_courte(ar, champ) + groupe(ar) + fin;
    int ref = 0, ass = 0, vid = 0;
    for (int i : cles) {
      const LigneAffect& l = c.lignes[static_cast<size_t>(i)];
      const Entree& en = e.entrees[static_cast<size_t>(i)];
      // Five spaces take the width of a time such as 14:30.
      std::string ligne = l.heure >= 0 ? texte_heure_affectation(l.heure) : "     ";
      if (!l.piste.empty()) ligne += " - " + libelle_piste(l.piste);
      ligne += " :  " + texte_id(l);
      if (!pou) {
        std::string role = "?????";
        // The video slot is tested first. Outside individual competitions all other slots count as
        // referee; in individual ones only slot 0 does, and the rest are assistants.
        if (en.places[3] == a) {
          role = "Video";
          ++vid;
        } else if (en.places[0] == a || !c.modes.individuel) {
          role = "Ref. ";
          ++ref;
        } else {
          role = "Ass. ";
          ++ass;
        }
        ligne += " (" + std::to_string(l.numero) + ")  " + (l.numero < 10 ? " " : "") + "(" + role +
                 ") " + l.noms[0] + " / " + l.noms[1];
      } else {
        ++ref;
      }
      if (niveau == 3) r += ligne + fin;
    }
    const int t = ref + ass + vid;
    // The share of lines held as referee, truncated: 3 of 5 give 60%, 2 of 3 give 66%. The test on
    // t avoids a division by zero.
    const std::string part =
        t > 0 ? "  -> " + std::to_string(ref * 100 / t) + "% " + texte("arbitre") : std::string();
    if (!pou && niveau > 1)
      r += texte_maj("arbitre") + ": " + std::to_string(ref) + "   " + texte_maj("assistant") +
           ": " + std::to_string(ass) + "   " + texte_maj("video") + ": " + std::to_string(vid) +
           part + fin;
    if (!pou && niveau == 1)
      r += "Ref. Ass. Video = " + std::to_string(ref) + " " + std::to_string(ass) + " " +
           std::to_string(vid) + part + fin;
  }
  return r;
}

std::string rapport_arbitres_des_lignes(const ContexteAffect& c, const EtatAffect& e, int champ) {
  return ecrire_rapport(c.modes.poules ? "arbitresDesPoules.txt" : "arbitresDesMatches.txt",
                        texte_rapport_arbitres_des_lignes(c, e, champ));
}

std::string rapport_lignes_des_arbitres(const ContexteAffect& c, const EtatAffect& e, int niveau,
                                        int champ) {
  // The tentative referees stand on the pools and bouts only while the report is made.
  GardeArbitresProvisoires provisoires(c, e);
  return ecrire_rapport(c.modes.poules ? "poulesDesArbitres.txt" : "matchesDesArbitres.txt",
                        texte_rapport_lignes_des_arbitres(c, e, niveau, champ));
}

// Lists the window's referees from the lowest activity total to the highest, equal totals by name.
std::string rapport_arbitres_peu_actifs(const ContexteAffect& c) {
  std::string r = entete(texte("dabord_arbitres_moins")) + fin;
  std::vector<const ArbitreAffect*> l;
  // The pointers lead into c.arbitres, which is not changed here, so they stay valid through the
  // sort.
  for (int a : c.liste) l.push_back(&c.arbitres[static_cast<size_t>(a)]);
  std::vector<int> totaux;
  auto total = [](const ArbitreAffect* a) {
    // A referee without an entity counts as 0 and so comes among the first.
    return a->entite ? get_prop_entier(a->entite, StrToSym("total")) : 0;
  };
  std::stable_sort(l.begin(), l.end(), [&](const ArbitreAffect* x, const ArbitreAffect* y) {
    // The totals are read again at each comparison, so they must not change while the sort runs.
    const int tx = total(x), ty = total(y);
    return tx != ty ? tx < ty : x->nom < y->nom;
  });
  for (const ArbitreAffect* a : l) {
    // Names are cut to ten bytes, but shorter ones are not padded.
    std::string nom = a->nom.substr(0, 10);
    r += nom + " " + a->affil_courte[0] + " n=" + texte_total_activite(total(a));
    if (a->moins != 0) r += " miss=" + std::to_string(a->moins);
    r += fin;
  }
  return ecrire_rapport("ArbitresAyantPeuActivite.txt", r);
}

}  // namespace valdore
