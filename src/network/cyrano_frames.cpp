/*
 * Turns scoring frames into text and back: "|" separates fields and "%" ends a block. A full frame
 * holds a general block, then the right fencer, then the left. Composing goes through general(),
 * tireur() and champs(); lire_trame goes through blocs_cyrano and couper_champs, and fills its
 * fields by position, so both directions must list them in the same order. The protocol version
 * set by fixer_version_trames_cyrano is shared state behind cyrano_v11 and version_efp, while the
 * composing functions take the version as an argument.
 */
#include "network/cyrano_frames.h"

#include "lang/lists.h"
#include "lang/objects.h"

namespace valdore {

namespace {
std::string& version() {
  static std::string v = "1.0";
  return v;
}

// Writes at most n fields, each closed by its own "|", the last one included.
std::string champs(const std::vector<std::string>& v, size_t n) {
  std::string r;
  for (size_t k = 0; k < n && k < v.size(); ++k) r += valeur_cyrano(v[k]) + "|";
  return r;
}

std::vector<std::string> general(const GeneralCyrano& g) {
  return {g.piste,    g.competition, g.phase,      g.poul_tab,    g.match,
          g.round,    g.heure,       g.chrono,     g.type,        g.arme,
          g.priorite, g.etat,        g.arbitre_id, g.arbitre_nom, g.arbitre_nation};
}
// Only the order counts: a short frame keeps the first three, and a 1.0 frame stops before pcarte.
std::vector<std::string> tireur(const TireurCyrano& t) {
  return {t.id,    t.nom,   t.nation,  t.score,   t.statut,  t.jaune,
          t.rouge, t.lampe, t.blanche, t.medical, t.reserve, t.pcarte};
}
// A field the sender left out reads as empty, so an 11-field fencer block still loads.
std::string lu(const std::vector<std::string>& v, size_t k) {
  return k < v.size() ? v[k] : std::string();
}

int entier_ou_0(Alo* a) {
  return a && a->genre() == Genre::entier ? static_cast<Entier*>(a)->valeur : 0;
}
}  // namespace

// Empty pieces are kept: "a||b" gives three. There is always at least one piece, which the
// pop_back in blocs_cyrano relies on.
std::vector<std::string> couper_champs(const std::string& t, char sep) {
  std::vector<std::string> r;
  size_t debut = 0;
  for (;;) {
    const size_t p = t.find(sep, debut);
    r.push_back(t.substr(debut, p == std::string::npos ? std::string::npos : p - debut));
    if (p == std::string::npos) break;
    debut = p + 1;
  }
  return r;
}

std::string mot_commande(const std::string& texte) {
  std::string t = texte;
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return t;
}

// Anything but "1.1" falls back to "1.0".
void fixer_version_trames_cyrano(const std::string& v) { version() = v == "1.1" ? "1.1" : "1.0"; }
bool cyrano_v11() { return version() == "1.1"; }
std::string version_efp() { return cyrano_v11() ? "EFP1.1" : "EFP1"; }

// Counts from 1, with the empty text before the leading "|" as field 1: in "|EFP1|INFO|3|%", 2
// gives EFP1 and 3 gives INFO. Only the first block is searched.
std::string champ_cyrano(const std::string& trame, int n) {
  if (n < 1) return "";
  const std::string bloc = trame.substr(0, trame.find('%'));
  const std::vector<std::string> v = couper_champs(bloc, '|');
  return static_cast<size_t>(n) <= v.size() ? v[n - 1] : std::string();
}

std::vector<std::vector<std::string>> blocs_cyrano(const std::string& trame) {
  std::vector<std::vector<std::string>> r;
  std::vector<std::string> morceaux = couper_champs(trame, '%');
  // A block that no "%" closes is dropped with it.
  morceaux.pop_back();  // after the last "%"
  for (std::string& m : morceaux) {
    // Without this, the leading "|" would shift each field by one.
    if (!m.empty() && m[0] == '|') m.erase(0, 1);
    std::vector<std::string> v = couper_champs(m, '|');
    if (!v.empty() && v.back().empty()) v.pop_back();  // the "|" that closes the last field
    r.push_back(std::move(v));
  }
  return r;
}

// A separator inside a value would shift the fields after it, so it becomes a space.
std::string valeur_cyrano(const std::string& v) {
  std::string r = v;
  for (char& c : r)
    if (c == '|' || c == '%') c = ' ';
  return r;
}

std::string composer_trame(const TrameCyrano& t, bool v11, bool courte) {
  std::string r =
      "|" + t.tag + "|" + t.commande + "|" + champs(general(t.g), courte ? 6 : 15) + "%|";
  const size_t n = courte ? 3 : v11 ? 12 : 11;
  r += champs(tireur(t.droite), n) + "%|" + champs(tireur(t.gauche), n) + "%|";
  return r;
}

// A frame with too few blocks, such as one from trame_courte, is refused with t untouched; an
// empty command is refused only after t has been filled.
bool lire_trame(const std::string& trame, TrameCyrano& t) {
  const auto b = blocs_cyrano(trame);
  if (b.size() < 3 || b[0].size() < 2) return false;
  t = TrameCyrano{};
  const auto& g = b[0];
  t.tag = g[0];
  t.commande = g[1];
  std::string* gc[] = {&t.g.piste,      &t.g.competition, &t.g.phase,         &t.g.poul_tab,
                       &t.g.match,      &t.g.round,       &t.g.heure,         &t.g.chrono,
                       &t.g.type,       &t.g.arme,        &t.g.priorite,      &t.g.etat,
                       &t.g.arbitre_id, &t.g.arbitre_nom, &t.g.arbitre_nation};
  for (size_t k = 0; k < 15; ++k) *gc[k] = lu(g, k + 2);
  for (int s = 0; s < 2; ++s) {
    TireurCyrano& x = s == 0 ? t.droite : t.gauche;
    const auto& v = b[1 + s];
    std::string* tc[] = {&x.id,    &x.nom,   &x.nation,  &x.score,   &x.statut,  &x.jaune,
                         &x.rouge, &x.lampe, &x.blanche, &x.medical, &x.reserve, &x.pcarte};
    for (size_t k = 0; k < 12; ++k) *tc[k] = lu(v, k);
  }
  return !t.commande.empty();
}

std::string trame_courte(const std::string& tag, const std::string& commande,
                         const std::string& piste, const std::string& competition) {
  return "|" + tag + "|" + commande + "|" + valeur_cyrano(piste) + "|" +
         valeur_cyrano(competition) + "|%|";
}

// The gravest card decides: yellow gives 1, red 2 or 3, black 4 or 5. Three reds and no black give
// 1 + min(2, 3) = 3.
int niveau_cartons(Alo* cartons) {
  const int j = entier_ou_0(nieme(cartons, 3)), r = entier_ou_0(nieme(cartons, 4)),
            n = entier_ou_0(nieme(cartons, 5));
  if (n > 0) return 3 + std::min(2, n);
  if (r > 0) return 1 + std::min(2, r);
  return j > 0 ? 1 : 0;
}

std::string code_cartons(const std::string& j, const std::string& r, const std::string& n) {
  // The counters are compared as texts, as the apparatus writes them (one digit).
  if (n >= "2") return "5";
  if (n == "1") return "4";
  if (r >= "2") return "3";
  if (r == "1") return "2";
  if (j < "1") return "0";
  return "1";
}

// The inner frame keeps its own "%" signs, so only the first "%" ends the envelope.
std::string enveloppe_relais(const std::string& tag, const std::string& adresse, int port,
                             const std::string& texte) {
  return "|" + tag + "-REDIR|" + adresse + ":" + std::to_string(port) + "%" + texte;
}

// A team match gets no result before relay 9. Priority settles equal scores: 44-44 with "L" gives
// D on the right and V on the left; without a priority both stay empty.
void statuts_fin_de_match(bool individuel, int relais, int sd, int sg, const std::string& prio,
                          std::string& d, std::string& g) {
  d.clear();
  g.clear();
  if (!individuel && relais <= 8) return;
  if (sd > sg || (sd == sg && prio == "R"))
    d = "V", g = "D";
  else if (sg > sd || (sd == sg && prio == "L"))
    d = "D", g = "V";
}

// Works on a copy; cleared fields are still written empty, so the positions hold.
std::string composer_info_appareil(const TrameCyrano& t, bool v11, bool inverse) {
  TrameCyrano c = t;
  c.tag = v11 ? "EFP1.1" : "EFP1";
  c.commande = "INFO";
  c.g.heure.clear();
  c.g.arme.clear();
  c.g.type = "I";
  c.droite.medical.clear();
  c.gauche.medical.clear();
  if (inverse) std::swap(c.droite, c.gauche);
  return composer_trame(c, v11);
}

std::string composer_next(const std::string& piste, const std::string& competition, bool v11) {
  return trame_courte(v11 ? "EFP1.1" : "EFP1", "NEXT", piste, competition);
}
std::string composer_prev(const std::string& piste, const std::string& competition, bool v11) {
  return trame_courte(v11 ? "EFP1.1" : "EFP1", "PREV", piste, competition);
}

}  // namespace valdore
