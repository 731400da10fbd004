// The texts of an evaluation, built on the main thread when they are shown.
#include "referees_pistes/assignment_evaluation.h"

#include "base/texts.h"
#include "lang/lists.h"
#include "lang/messages.h"

namespace valdore {

std::string texte_satisfaction(int q) {
  std::string t = texte_maj("satisfaction") + " " + std::to_string(q / 10);
  if (q % 10 > 0) t += "." + std::to_string(q % 10);
  return t + "%";
}

namespace {

std::string msg1(const std::string& cle, Alo* a) {
  Alo* args = liste1(a);
  std::string t = message(cle, args);
  liberer(args);
  return t;
}

std::string majuscules(std::string t) {
  for (char& ch : t)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return t;
}

}  // namespace

std::vector<std::string> textes_imperfections(const ContexteAffect& c, const EtatAffect& e) {
  const BilanAffect& b = e.bilan;
  const bool pou = c.modes.poules;
  const Poids p = lire_poids(c.barres, c.modes);
  std::vector<std::string> r;
  auto ligne = [&](int n, const std::string& libelle, int malus) {
    if (n <= 0) return;
    std::string t = msg1("n_fois", IntToEnt(n)) + " : " + libelle;
    if (malus > 0 && malus != n) t += " (malus " + std::to_string(malus) + ")";
    r.push_back(t);
  };
  auto conflit = [&](const char* classe) {
    return majuscules(msg1(pou ? "aconflitNationPou" : "aconflitNation", StrToChaine(texte(classe))));
  };
  ligne(b.non_favorise, texte("non_favorise"), b.non_favorise_malus);
  ligne(b.manque, texte(pou ? "manquePoules" : "manqueMatches"), b.manque_malus);
  ligne(b.trop, texte(pou ? "tropPoules" : "tropMatches"), b.trop_malus);
  ligne(b.deux_fois, texte(pou ? "est2foisPoule" : "est2foisMatch"), 0);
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
  ligne(b.successifs, texte(pou ? "poulesHeureProche" : "matchesConsecutifsPistesDifferentes"), b.successifs_malus);
  if (!pou) ligne(b.pistes_differentes, texte("matchesNonConsecutifsPistesDifferentes"), 0);
  {
    Alo* args = liste2(StrToChaine(""), StrToChaine(texte("affiliation")));
    ligne(b.meme_affiliation, message("arbitres_meme", args), 0);
    liberer(args);
  }
  // The head line.
  std::string tete = (c.modes.avec_video && b.phase == 4) ? texte("video") : msg1("remplis_arbi_n", IntToEnt(b.phase));
  tete += ": " + std::to_string(e.remplissage) + "%";
  if (b.vides > 0) tete += " (" + msg1(pou ? "poules_SansArbitre" : "matchs_SansArbitre", IntToEnt(b.vides)) + ")";
  tete += ", " + texte_satisfaction(e.qualite);
  r.insert(r.begin(), "#" + std::to_string(e.numero) + " " + tete);
  return r;
}

}  // namespace valdore
