// The texts of an evaluation, built on the main thread when they are shown.
#include "base/code_page.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "referees_pistes/assignment_evaluation.h"

#include <algorithm>

namespace valdore {

// q counts tenths of a percent, and a zero decimal is dropped: 873 reads "87.3%" and 870 reads
// "87%".
std::string texte_satisfaction(int q) {
  std::string t = texte_maj("satisfaction") + " " + std::to_string(q / 10);
  if (q % 10 > 0) t += "." + std::to_string(q % 10);
  return t + "%";
}

namespace {

// Makes a one-argument message. The argument list lives only for this call and is released once
// the text has been built, so callers pass a value made on the spot and keep no pointer to it.
std::string msg1(const std::string& cle, Alo* a) {
  Alo* args = liste1(a);
  std::string t = message(cle, args);
  liberer(args);
  return t;
}

}  // namespace

// Entry 0 of the result is the head line and the others are one line per kind of flaw, in a fixed
// order. texte_analyse_detaillee relies on that position, so a new line must never go ahead of the
// head. The weights are read again from the context's bars and modes, to know whether the group
// and zone checks apply.
std::vector<std::string> textes_imperfections(const ContexteAffect& c, const EtatAffect& e) {
  const BilanAffect& b = e.bilan;
  const bool pou = c.modes.poules;
  const Poids p = lire_poids(c.barres, c.modes);
  std::vector<std::string> r;
  // A kind with no occurrence gives no line. The malus is added only when it says more than the
  // count: n = 3 with malus 7 ends in "(malus 7)", while malus 3, or 0 for kinds that pass none,
  // shows the count alone.
  auto ligne = [&](int n, const std::string& libelle, int malus) {
    if (n <= 0) return;
    std::string t = msg1("n_fois", IntToEnt(n)) + " : " + libelle;
    if (malus > 0 && malus != n) t += " (malus " + std::to_string(malus) + ")";
    r.push_back(t);
  };
  auto conflit = [&](const char* classe) {
    return majuscules(
        msg1(pou ? "aconflitNationPou" : "aconflitNation", StrToChaine(texte(classe))));
  };
  ligne(b.non_favorise, texte("non_favorise"), b.non_favorise_malus);
  ligne(b.manque, texte(pou ? "manquePoules" : "manqueMatches"), b.manque_malus);
  ligne(b.trop, texte(pou ? "tropPoules" : "tropMatches"), b.trop_malus);
  ligne(b.deux_fois, texte(pou ? "est2foisPoule" : "est2foisMatch"), 0);
  // With four nations every level is a nation conflict, so the four counters are summed into one
  // line. Otherwise the indexes 0, 1 and 2 stand for nation, ligue and club, and each has its own
  // line.
  if (c.modes.quatre_nations) {
    ligne(b.conflits[0] + b.conflits[1] + b.conflits[2] + b.conflits[3], conflit("nation"), 0);
  } else {
    ligne(b.conflits[0], conflit("nation"), 0);
    ligne(b.conflits[1], conflit("ligue"), 0);
    ligne(b.conflits[2], conflit("club"), 0);
  }
  if (p.groupes) ligne(b.sans_groupe_a, majuscules(texte("pas_groupeA")), 0);
  if (p.zone) {
    Alo* args = liste2(StrToChaine(""), StrToChaine("1/" + std::to_string(c.modes.division)));
    ligne(b.mauvaise_zone, majuscules(message("pas_bonquart", args)), 0);
    liberer(args);
  }
  ligne(b.meme_heure, texte(pou ? "poulesMemeHeure" : "matchesMemeHeure"), 0);
  ligne(b.successifs, texte(pou ? "poulesHeureProche" : "matchesConsecutifsPistesDifferentes"),
        b.successifs_malus);
  if (!pou) ligne(b.pistes_differentes, texte("matchesNonConsecutifsPistesDifferentes"), 0);
  {
    Alo* args = liste2(StrToChaine(""), StrToChaine(texte("affiliation")));
    ligne(b.meme_affiliation, message("arbitres_meme", args), 0);
    liberer(args);
  }
  // The head line.
  std::string tete = msg1("remplis_arbi_n", (c.modes.avec_video && b.phase == 4)
                                                ? static_cast<Alo*>(StrToChaine(texte("video")))
                                                : IntToEnt(b.phase));
  tete += ": " + std::to_string(e.remplissage) + "%";
  if (b.vides > 0)
    tete += " (" + msg1(pou ? "poules_SansArbitre" : "matchs_SansArbitre", IntToEnt(b.vides)) + ")";
  tete += ", " + texte_satisfaction(e.qualite);
  // The head is built last but inserted in front. With numero 7, a fill of 95 and a quality of 873
  // it starts with "#7 ", then gives "95%" and closes with the satisfaction "87.3%".
  r.insert(r.begin(), "#" + std::to_string(e.numero) + " " + tete);
  return r;
}

// A table row is named by its phase, or by the table name when the phase is empty; a row without a
// table is named by its pool number. Only a plain a-z first letter is raised to a capital, any
// other first byte stays as it is.
std::string texte_id(const LigneAffect& l) {
  if (!l.tableau.empty()) return l.phase.empty() ? l.tableau : l.phase;
  std::string t = msg1("poule_no", IntToEnt(l.id_poule));
  if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
  return t;
}

// Counts only the rows whose state is a_affecter; rows in another state do not enter the number.
std::string texte_a_traiter(const ContexteAffect& c) {
  int n = 0;
  for (const LigneAffect& l : c.lignes) n += l.etat == a_affecter ? 1 : 0;
  return texte_maj(c.modes.poules ? "poules_a_traiter" : "matches_a_traiter") + " : " +
         std::to_string(n);
}

// Pools show the referee count alone. For matches the video count is added, and the assistant
// count comes between the two in individual events only.
std::string texte_compte_roles(const ContexteAffect& c, int arbitres, int assistants, int videos) {
  std::string t = texte_maj("arbitre_match") + ": " + std::to_string(arbitres);
  if (c.modes.poules) return t;
  if (c.modes.individuel) t += "   " + texte_maj("assistant") + ": " + std::to_string(assistants);
  return t + "   " + texte_maj("arbitre_video") + ": " + std::to_string(videos);
}

// Builds the report in two buffers: second takes the conflicts and zone findings, premier takes
// the other findings and then the summary. The result puts the row and role counts first, then
// second, then premier, so the conflicts are read before the rest. Lines end in "\r".
std::string texte_analyse_detaillee(const ContexteAffect& c, const EtatAffect& e,
                                    const std::vector<Constat>& detail, int champ) {
  const bool pou = c.modes.poules;
  // The wording has to stay in step with textes_imperfections, since the detail and the summary
  // appear in the same report.
  auto libelle = [&](const Constat& k) -> std::string {
    switch (k.sorte) {
      case Constat::trop:
        return texte(pou ? "tropPoules" : "tropMatches");
      case Constat::manque:
        return texte(pou ? "manquePoules" : "manqueMatches");
      case Constat::non_favorise:
        return texte("non_favorise");
      case Constat::meme_heure:
        return texte(pou ? "poulesMemeHeure" : "matchesMemeHeure");
      case Constat::successifs:
        return texte(pou ? "poulesHeureProche" : "matchesConsecutifsPistesDifferentes");
      case Constat::pistes_differentes:
        return texte("matchesNonConsecutifsPistesDifferentes");
      case Constat::meme_affiliation: {
        Alo* args = liste2(StrToChaine(""), StrToChaine(texte("affiliation")));
        std::string t = message("arbitres_meme", args);
        liberer(args);
        return t;
      }
      case Constat::deux_fois:
        return texte(pou ? "est2foisPoule" : "est2foisMatch");
      case Constat::sans_groupe_a:
        return majuscules(texte("pas_groupeA"));
      case Constat::conflit: {
        const char* classes[4] = {"nation", "ligue", "club", "nation"};
        // niveau counts from 1, so 3 gives index 2, "club". The clamp keeps a level outside 1 to 4
        // within the array: 0 is read as "nation".
        const char* classe =
            c.modes.quatre_nations ? "nation" : classes[std::clamp(k.niveau, 1, 4) - 1];
        return majuscules(
            msg1(pou ? "aconflitNationPou" : "aconflitNation", StrToChaine(texte(classe))));
      }
      case Constat::mauvaise_zone: {
        Alo* args = liste2(StrToChaine(""), StrToChaine("1/" + std::to_string(c.modes.division)));
        std::string t = majuscules(message("pas_bonquart", args));
        liberer(args);
        return t;
      }
    }
    return std::string();
  };
  std::string premier, second;
  auto ajouter = [](std::string& t, const std::string& ligne) { t += ligne + "\r"; };
  for (const Constat& k : detail) {
    const std::string arbitre =
        k.arbitre >= 0 ? texte_arbitre_court(c, k.arbitre, champ) : std::string();
    std::string l = libelle(k);
    // A negative row number marks a finding about the referee as a whole, so there is no row to
    // name. The amount is shown from 2 upwards: 3 adds " (3)", 1 adds nothing.
    if (k.ligne < 0) {
      ajouter(premier,
              arbitre + " " + l + (k.montant > 1 ? " (" + std::to_string(k.montant) + ")" : ""));
      continue;
    }
    const std::string tete = texte_cle(c.lignes[static_cast<size_t>(k.ligne)]) + " > ";
    if (k.sorte == Constat::conflit || k.sorte == Constat::mauvaise_zone)
      ajouter(second, tete + arbitre + " " + l);
    else
      ajouter(premier, tete + (arbitre.empty() ? "" : arbitre + " ") + l);
  }
  const std::vector<std::string> resume = textes_imperfections(c, e);
  const std::string etoiles = "***************";
  premier += "\r" + etoiles + "\r";
  // Starts at 1 because entry 0 is the head line, which is placed by itself under the others,
  // before the closing stars.
  for (size_t i = 1; i < resume.size(); ++i) ajouter(premier, resume[i]);
  premier += "\r" + (resume.empty() ? std::string() : resume[0]) + "\r\r" + etoiles + "\r\r";
  const Compteurs n = compter_affectations(c, e);
  const std::string bilan =
      texte_a_traiter(c) + "\r\r" +
      texte_compte_roles(c, n.roles_arbitre, n.roles_assistant, n.roles_video);
  return bilan + "\r" + second + premier;
}

}  // namespace valdore
