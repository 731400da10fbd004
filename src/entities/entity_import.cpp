/*
 * Turns the lines or elements of a competitor file into entities of one class, together with the
 * nations, leagues, clubs and teams they name. importer_fichier chooses the reader from the
 * extension and the first line; text files pass through creer_entites_fiches, XML through
 * lire_xml_competition, and both end in creer_entite_importee. New entities go to the head of the
 * reserve list of their class, while the context lists serve as reference data. A ContexteImport,
 * made for one import, indexes reserves by text key, and InstantaneReserves keeps the former list
 * heads so that an error can put them back. Missing leagues and nation details are then completed
 * from the context.
 */
#include "entities/entity_import.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "formats/column_files.h"
#include "formats/competition_xml_reader.h"
#include "formats/fff_files.h"
#include "formats/message_arguments.h"
#include "formats/xml_reader.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace valdore {

namespace {

// nation, ligue and club name classes, while nation1, ligue1 and club1 are the fields that point
// to entities of those classes. equipe serves as both: the class, and the field of a fencer.
struct Syms {
  Symbole *nation = sym("nation"), *ligue = sym("ligue"), *club = sym("club"),
          *equipe = sym("equipe"), *tireur = sym("tireur"), *arbitre = sym("arbitre"),
          *assistant = sym("assistant"), *nom = sym("nom"), *prenom = sym("prenom"),
          *nation1 = sym("nation1"), *ligue1 = sym("ligue1"), *club1 = sym("club1"),
          *id = sym("id"), *code = sym("code"), *date_nais = sym("date_nais"),
          *lateralite = sym("lateralite"), *points = sym("points"), *serie = sym("serie"),
          *licence = sym("licence"), *licence_fie = sym("licence_fie"), *dossard = sym("dossard"),
          *presence = sym("presence"), *present = sym("present"), *absent = sym("absent"),
          *rang = sym("rang"), *status = sym("status"), *categorie = sym("categorie"),
          *paiement = sym("paiement"), *mode = sym("mode"), *id_br = sym("id_br"),
          *pass_sm = sym("pass_sm"), *piste = sym("piste"), *nom_etendu = sym("nom_etendu"),
          *continent = sym("continent"), *idcompetition = sym("idcompetition");
};
// Filled on the first call and shared by the functions below.
const Syms& s() {
  static const Syms x;
  return x;
}

// Upper case, unless the language is not written in the Latin alphabet.
std::string maj(const std::string& t) { return alphabet_latin() ? majuscules(t) : t; }

TFicheEntites* table_de(Alo* classe) { return fiche_table(classe); }

// Prepends an entity to the reserve of its class (an entity of a class without table stays
// held only by what refers to it).
void prepender_reserve(Alo* classe, Alo* e) {
  // Prepending puts the latest first: lines A, B, C end up as C, B, A. It also leaves the former
  // list intact behind the new cells, on which InstantaneReserves relies.
  if (TFicheEntites* t = table_de(classe))
    affecter_liste(t->liste_reserve, cons(e, t->liste_reserve));
}

// Nil both for an empty reserve and for a class without table, so loops over it simply do not run.
Alo* reserve_de(Alo* classe) {
  TFicheEntites* t = table_de(classe);
  return t ? t->liste_reserve : nullptr;
}
// The reference entities of the class, against which imported clubs and nations are completed.
Alo* contexte_de(Alo* classe) {
  TFicheEntites* t = table_de(classe);
  return t ? t->liste_contexte : nullptr;
}

// An empty text leaves the field as it is, including a default copied from the model.
void mettre_texte(Alo* e, Symbole* champ, const std::string& t) {
  if (!t.empty()) put_prop(e, StrToChaine(t), champ);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Keys and lookups

std::string cle_import(Alo* o, Alo* classe) {
  // These keys must have the same parts in the same order as those built in creer_entite_importee,
  // or entities already in the reserve would be created again. The \x1f character separates the
  // parts, so that "AB" with "C" and "A" with "BC" give different keys.
  const Syms& x = s();
  if (classe == x.ligue)
    return AloToTexte(get_prop(o, x.nom)) + '\x1f' + AloToTexte(get_prop(o, x.nation1));
  if (classe == x.club)
    return AloToTexte(get_prop(o, x.nom)) + '\x1f' + AloToTexte(get_prop(o, x.ligue1)) + '\x1f' +
           AloToTexte(get_prop(o, x.nation1));
  return AloToTexte(get_prop(o, x.nom));
}

ContexteImport::ContexteImport() = default;

// Gives up the count taken on each model in nouvelle_entite.
ContexteImport::~ContexteImport() {
  for (auto& [classe, modele] : modeles_) dereferencer(modele);
}

// The defaults of a class are collected once, in a model, and further entities are copies of it.
// That spares a walk through the dictionary for each line of the file.
Alo* ContexteImport::nouvelle_entite(Alo* classe) {
  Alo*& m = modeles_[classe];
  if (!m) {
    m = nouvel_objet(classe);
    // The model is in no list; this count is what keeps it alive until the destructor.
    incr_compte(m);
  }
  return copyobjet(m);
}

// The reserve of a class is indexed at the first request for it. Entities added later are not
// noticed by themselves and have to be declared through noter.
Alo* ContexteImport::trouver(Alo* classe, const std::string& cle) {
  auto it = index_.find(classe);
  if (it == index_.end()) {
    auto& m = index_[classe];
    // The reserve from its end, so that the first object of the list wins.
    std::vector<Alo*> v;
    for (Alo* l = reserve_de(classe); l; l = cdr(l)) v.push_back(car(l));
    // Later writes replace earlier ones: of two objects with the same key, the one nearer the head
    // is written last and stays.
    for (auto r = v.rbegin(); r != v.rend(); ++r) m[cle_import(*r, classe)] = *r;
    it = index_.find(classe);
  }
  auto j = it->second.find(cle);
  return j == it->second.end() ? nullptr : j->second;
}

void ContexteImport::noter(Alo* classe, const std::string& cle, Alo* objet) {
  // Forces the index to be built first. Otherwise index_[classe] would create a map with this one
  // key, and trouver would take it for complete and never read the reserve.
  trouver(classe, cle);
  index_[classe][cle] = objet;
}

// With a league, looks for a club that has none yet and gives it this league; without one, accepts
// the first club of that name and nation whatever its league. club and nation must already be in
// the case that maj gives, since they are compared with its result.
Alo* ContexteImport::club_sans_ligue(const std::string& club, const std::string& nation,
                                     Alo* ligue) {
  const Syms& x = s();
  for (Alo* l = reserve_de(x.club); l; l = cdr(l)) {
    Alo* o = car(l);
    if (maj(AloToTexte(get_prop(o, x.nom))) != club ||
        maj(AloToTexte(get_prop(o, x.nation1))) != nation)
      continue;
    const bool sans = AloToTexte(get_prop(o, x.ligue1)).empty();
    if (ligue && !sans) continue;
    if (ligue) put_prop(o, ligue, x.ligue1);
    return o;
  }
  return nullptr;
}

// Reads the context clubs once per import, into one index by code and one by name. Going from the
// end lets the first club of the list win when a code or name occurs twice.
void ContexteImport::lire_clubs() {
  if (clubs_lus_) return;
  clubs_lus_ = true;
  std::vector<Alo*> v;
  for (Alo* l = contexte_de(s().club); l; l = cdr(l)) v.push_back(car(l));
  for (auto r = v.rbegin(); r != v.rend(); ++r) {
    clubs_code_[AloToTexte(get_prop(*r, s().code))] = *r;
    clubs_nom_[AloToTexte(get_prop(*r, s().nom))] = *r;
  }
}

Alo* ContexteImport::club_contexte_code(const std::string& code) {
  lire_clubs();
  auto it = clubs_code_.find(code);
  return it == clubs_code_.end() ? nullptr : it->second;
}

Alo* ContexteImport::club_contexte_nom(const std::string& nom) {
  lire_clubs();
  auto it = clubs_nom_.find(nom);
  return it == clubs_nom_.end() ? nullptr : it->second;
}

// A nil field drops its criterion, and the remaining ones must all match as exact text. The first
// match in list order is returned, nil if there is none.
Alo* chercher_objet_par_champs(Alo* liste, Alo* c1, const std::string& t1, Alo* c2,
                               const std::string& t2, Alo* c3, const std::string& t3, Alo* c4,
                               const std::string& t4) {
  for (Alo* l = liste; l; l = cdr(l)) {
    Alo* o = car(l);
    if (c1 && AloToTexte(get_prop(o, c1)) != t1) continue;
    if (c2 && AloToTexte(get_prop(o, c2)) != t2) continue;
    if (c3 && AloToTexte(get_prop(o, c3)) != t3) continue;
    if (c4 && AloToTexte(get_prop(o, c4)) != t4) continue;
    return o;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Creating one entity

Alo* creer_entite_importee(Alo* classe, const FicheImportee& f, int& crees, ContexteImport& ctx) {
  // Works from the widest affiliation to the narrowest, nation, league, club, team, then the
  // entity, because each new object points to those before it. A record without a name yields nil
  // and creates nothing.
  const Syms& x = s();
  std::string nom = maj(f.nom), nation = maj(f.nation), ligue = maj(f.ligue), club = maj(f.club),
              equipe = maj(f.equipe);
  // A team line gives its name as the team text: the team itself is the entity.
  const bool classe_equipe = classe == x.equipe;
  if (classe_equipe && nom.empty()) nom = equipe;
  if (nom.empty()) return nullptr;
  const std::string prenom = majuscules_mots(f.prenom);
  const bool ffe = est_ffe();
  const bool fis = est_fis();

  // The first 8 characters of the licence serve as the club code: "12345678901" gives "12345678".
  // A shorter licence gives no code.
  const std::string code_club = f.licence.size() >= 8 ? f.licence.substr(0, 8) : std::string();
  Alo* club_ctx = nullptr;
  // For a French line the league of the file is dropped and taken from the context club. If none
  // is found it stays empty here, and completer_ligues_importees tries again at the end of
  // importer_fichier.
  if (ffe && nation == "FRA") {
    ligue.clear();
    if (!code_club.empty()) club_ctx = ctx.club_contexte_code(code_club);
  }
  // Second attempt, by name: for French lines whose code found nothing, and for Italian ones,
  // which are not searched by code.
  if (!club_ctx && !club.empty() && ((ffe && nation == "FRA") || (fis && nation == "ITA")))
    club_ctx = ctx.club_contexte_nom(club);
  Alo* ligue_ctx = nullptr;
  // A context club counts only if its nation is that of the line. Its name and league then replace
  // those of the file, so different spellings lead to one club.
  if (club_ctx && AloToTexte(get_prop(club_ctx, x.nation1)) == nation) {
    club = maj(AloToTexte(get_prop(club_ctx, x.nom)));
    ligue_ctx = get_prop(club_ctx, x.ligue1);
    ligue = maj(AloToTexte(ligue_ctx));
  }

  Alo* o_nation = nullptr;
  if (!nation.empty()) {
    // Found in the reserve or created there; noter makes the next line with the same nation find
    // this object.
    o_nation = ctx.trouver(x.nation, nation);
    if (!o_nation) {
      o_nation = ctx.nouvelle_entite(x.nation);
      put_prop(o_nation, StrToChaine(nation), x.nom);
      prepender_reserve(x.nation, o_nation);
      ctx.noter(x.nation, nation, o_nation);
    }
  }
  Alo* o_ligue = nullptr;
  if (!ligue.empty()) {
    // Same layout as the league key of cle_import: name, then nation.
    const std::string cle = ligue + '\x1f' + nation;
    o_ligue = ctx.trouver(x.ligue, cle);
    if (!o_ligue) {
      // A league that came with the context club is put in the reserve as it is, so both lists
      // hold the same object and no second one is made.
      if (ligue_ctx) {
        o_ligue = ligue_ctx;
      } else {
        o_ligue = ctx.nouvelle_entite(x.ligue);
        put_prop(o_ligue, StrToChaine(ligue), x.nom);
        put_prop(o_ligue, o_nation, x.nation1);
      }
      prepender_reserve(x.ligue, o_ligue);
      ctx.noter(x.ligue, cle, o_ligue);
    }
  }
  Alo* o_club = nullptr;
  if (!club.empty()) {
    const std::string cle = club + '\x1f' + ligue + '\x1f' + nation;
    o_club = ctx.trouver(x.club, cle);
    // A club known without league has just received this one. Noting it under the full key spares
    // the walk through the reserve for later lines.
    if (!o_club && (o_club = ctx.club_sans_ligue(club, nation, o_ligue)))
      ctx.noter(x.club, cle, o_club);
    if (!o_club) {
      o_club = ctx.nouvelle_entite(x.club);
      put_prop(o_club, StrToChaine(club), x.nom);
      put_prop(o_club, o_ligue, x.ligue1);
      put_prop(o_club, o_nation, x.nation1);
      prepender_reserve(x.club, o_club);
      ctx.noter(x.club, cle, o_club);
    }
  }
  Alo* o_equipe = nullptr;
  // Teams are attached to fencers, and solely in a team competition.
  if (classe == x.tireur && est_par_equipes() && !equipe.empty()) {
    Symbole* champ = x.nom;
    std::string t = equipe;
    // Three forms of team text: "#12" designates the team whose id is 12, "#" alone the team named
    // after the nation, and other text a team name.
    if (t.size() > 1 && t[0] == '#') {
      champ = x.id;
      t = t.substr(1);
    } else if (t == "#") {
      t = nation;
    }
    // The "#" stays in the key so that the id 12 and a team named 12 are kept apart.
    const std::string cle = (champ == x.id ? "#" : "") + t;
    o_equipe = ctx.trouver(x.equipe, cle);
    // The index was built from names, so a team of the reserve known by its id has to be searched
    // for once and then noted.
    if (!o_equipe && champ == x.id) {
      o_equipe = chercher_objet_par_champs(reserve_de(x.equipe), x.id, t);
      if (o_equipe) ctx.noter(x.equipe, cle, o_equipe);
    }
    if (!o_equipe) {
      o_equipe = ctx.nouvelle_entite(x.equipe);
      // A team created from an id bears it as its name too. It takes its club, league and nation
      // from the fencer that first mentions it.
      put_prop(o_equipe, StrToChaine(t), x.nom);
      if (champ == x.id) put_prop(o_equipe, StrToChaine(t), x.id);
      put_prop(o_equipe, o_club, x.club1);
      put_prop(o_equipe, o_ligue, x.ligue1);
      put_prop(o_equipe, o_nation, x.nation1);
      prepender_reserve(x.equipe, o_equipe);
      ctx.noter(x.equipe, cle, o_equipe);
      // Its name being the same text, it is also noted without the "#", as cle_import would index
      // it.
      if (champ == x.id) ctx.noter(x.equipe, t, o_equipe);
    }
  }

  Alo* e = ctx.nouvelle_entite(classe);
  put_prop(e, StrToChaine(nom), x.nom);
  if (!prenom.empty()) put_prop(e, StrToChaine(prenom), x.prenom);
  if (o_equipe) put_prop(e, o_equipe, x.equipe);
  // Written even when nil, so that a line without club, league or nation does not keep a default
  // of the model.
  put_prop(e, o_club, x.club1);
  put_prop(e, o_ligue, x.ligue1);
  put_prop(e, o_nation, x.nation1);
  prepender_reserve(classe, e);
  // Teams are searched by key, so a new one has to enter the index; fencers and referees are not
  // and need no entry.
  if (classe_equipe) ctx.noter(x.equipe, nom, e);
  ++crees;
  if (!classe_equipe && !f.date_nais.empty()) put_prop(e, StrToDate(f.date_nais), x.date_nais);
  if (classe == x.tireur) {
    // D gives droite, G gives gauche, in either case; an empty or different text gives inconnu.
    const char l = f.lateralite.empty() ? 'I' : majuscule_car(f.lateralite[0]);
    put_prop(e, sym(l == 'D' ? "droite" : l == 'G' ? "gauche" : "inconnu"), x.lateralite);
  }
  if (classe != x.arbitre) {
    // Reading starts at position 1 of the text. The points are written even when the text is
    // empty, whereas a blank serie leaves the field alone.
    int p = 1;
    put_prop(e, nouveau_decimal(lire_decimal(f.points, p)), x.points);
    if (!trim_espaces(f.serie).empty()) put_prop(e, IntToEnt(entier_de_texte(f.serie, 1)), x.serie);
  }
  return e;
}

// The meaning of a value depends on the source. For fff the sex is decoded and the rest kept as
// text; for columns each field is converted to its type; for the remaining kinds everything is
// stored as text.
void appliquer_champs_importes(Alo* classe, Alo* e, const FicheImportee& f, SorteImport sorte) {
  const Syms& x = s();
  for (auto& [champ, t] : f.autres) {
    if (sorte == SorteImport::fff) {
      if (champ == sym_sexe())
        put_prop(e, sexe_de_texte(t), sym_sexe());
      else
        mettre_texte(e, champ, t);
      continue;
    }
    if (sorte != SorteImport::colonnes) {
      mettre_texte(e, champ, t);
      continue;
    }
    // The blank stands for an empty text, so that the letter tests fall to their last case: an
    // empty presence gives absent and an empty status gives normal. Fields matched by no branch,
    // or not meant for this class, are left out.
    const char c = t.empty() ? ' ' : majuscule_car(t[0]);
    if (champ == x.licence || champ == x.licence_fie || champ == x.mode)
      mettre_texte(e, champ, t);
    else if ((champ == x.id_br || champ == x.pass_sm || champ == x.categorie) &&
             classe == x.arbitre)
      mettre_texte(e, champ, t);
    else if (champ == x.piste && classe == x.assistant)
      mettre_texte(e, champ, t);
    else if (champ == sym_sexe() && classe != x.equipe) {
      // A letter other than F or M leaves the sex as it was.
      if (c == 'F')
        put_prop(e, sym_feminin(), sym_sexe());
      else if (c == 'M')
        put_prop(e, sym_masculin(), sym_sexe());
    } else if (champ == x.dossard && !trim_espaces(t).empty())
      put_prop(e, IntToEnt(entier_de_texte(t, 1)), champ);
    else if (champ == x.presence)
      put_prop(e, c == 'P' ? x.present : x.absent, champ);
    else if (champ == x.rang && !trim_espaces(t).empty())
      put_prop(e, IntToEnt(entier_de_texte(t, 1)), champ);
    else if (champ == x.status)
      put_prop(e,
               sym(c == 'A'   ? "abandon"
                   : c == 'E' ? "exclusion"
                   : c == 'F' ? "forfait"
                              : "normal"),
               champ);
    else if (champ == x.paiement && !trim_espaces(t).empty()) {
      // A blank payment does not come here, so it is left unset instead of becoming 0.
      int p = 1;
      put_prop(e, nouveau_decimal(lire_decimal(t, p)), champ);
    }
  }
}

// ---------------------------------------------------------------------------------------
// All or nothing

InstantaneReserves::InstantaneReserves() {
  // Since an import adds cells in front of the lists, remembering each head is enough to find the
  // former list again. The extra count keeps that list alive if the table lets go of it. What is
  // kept is the lists, not the field values inside their entities.
  for (TFicheEntites* t : tables_ouvertes()) {
    incr_compte(t->liste_reserve);
    tetes_.emplace_back(t, t->liste_reserve);
  }
}

// Leaving the scope keeps what was imported; undoing it requires an explicit call to annuler
// beforehand.
InstantaneReserves::~InstantaneReserves() { valider(); }

void InstantaneReserves::annuler() {
  if (fini_) return;
  fini_ = true;
  for (auto& [t, tete] : tetes_) {
    // The old head goes back to the table before its extra count is given up, so it is held at
    // every moment.
    affecter_liste(t->liste_reserve, tete);
    if (tete) decr_compte(tete);
  }
}

// Keeps the current lists and gives up the extra counts. fini_ makes a second call, such as the
// one from the destructor, do nothing.
void InstantaneReserves::valider() {
  if (fini_) return;
  fini_ = true;
  for (auto& [t, tete] : tetes_)
    if (tete) dereferencer(tete);
}

// The message announces the full number of names but details 30 at most: with 42 names it says 42,
// describes 30 and ends with "...".
void signaler_noms_hors_codage(const std::vector<NomHorsCodage>& noms, const std::string& codage) {
  if (noms.empty()) return;
  constexpr size_t MONTRES = 30;
  std::string t =
      message("noms_hors_codage", {StrToChaine(codage), IntToEnt(static_cast<int>(noms.size()))});
  for (size_t i = 0; i < noms.size() && i < MONTRES; ++i) {
    t += "\r" + noms[i].nom + " :";
    // Each character is shown as the code page renders it, followed by its Unicode name in
    // brackets.
    for (char32_t p : noms[i].points)
      t += " " + point_en_codage(p, codage) + " (" + nom_point_unicode(p) + ")";
  }
  if (noms.size() > MONTRES) t += "\r...";
  information(t);
}

namespace {

// The value of the attribute (its name in any case) in a start tag of UTF-8 XML; empty when
// the tag has none.
std::string attribut_balise(const std::string& balise, const std::string& nom) {
  // The search runs on a lower-case copy and the value is cut from the original at the same
  // offsets, which keeps its case.
  const std::string b = minuscules(balise);
  // The leading space matters: without it, nom would also be found inside Prenom.
  const std::string cherche = " " + minuscules(nom) + "=\"";
  for (size_t p = b.find(cherche); p != std::string::npos; p = b.find(cherche, p + 1)) {
    const size_t debut = p + cherche.size();
    const size_t fin = balise.find('"', debut);
    if (fin != std::string::npos) return balise.substr(debut, fin - debut);
  }
  return std::string();
}

}  // namespace

std::vector<NomHorsCodage> noms_xml_hors_codage(const std::string& octets,
                                                const std::string& codage) {
  std::vector<NomHorsCodage> r;
  // The byte order mark and the encoding declaration stand at the very start, so 200 bytes are
  // enough to look at. A file that shows neither gives an empty result.
  const std::string debut = minuscules(octets.substr(0, 200));
  const bool utf8 = debut.compare(0, 3, "\xEF\xBB\xBF") == 0 ||
                    debut.find("encoding=\"utf-8\"") != std::string::npos ||
                    debut.find("encoding=\"utf8\"") != std::string::npos ||
                    debut.find("encoding='utf-8'") != std::string::npos;
  if (!utf8) return r;
  int ligne = 1;
  size_t compte = 0;  // bytes up to which the lines are counted
  for (size_t p = octets.find('<'); p != std::string::npos; p = octets.find('<', p + 1)) {
    const size_t fin = octets.find('>', p);
    // An unfinished last tag ends the scan.
    if (fin == std::string::npos) break;
    const std::string balise = octets.substr(p, fin - p);
    const std::string nom =
        trim_espaces(attribut_balise(balise, "Nom") + " " + attribut_balise(balise, "Prenom"));
    // Closing tags and elements without Nom or Prenom stop here.
    if (nom.empty()) continue;
    std::vector<char32_t> points = caracteres_hors_codage(nom, codage);
    if (points.empty()) continue;
    ligne += static_cast<int>(std::count(octets.begin() + static_cast<std::ptrdiff_t>(compte),
                                         octets.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
    compte = p;
    // If the name cannot be converted at all, its UTF-8 text is reported instead.
    r.push_back({utf8_vers_codage_souple(nom, codage).value_or(nom), std::move(points), ligne});
  }
  return r;
}

int creer_entites_fiches(Alo* classe, const std::vector<FicheImportee>& fiches, SorteImport sorte,
                         const std::string& fichier) {
  // Has to be taken before the first entity is created, for the heads it remembers are those put
  // back on an error.
  InstantaneReserves avant;
  ContexteImport ctx;
  int crees = 0;
  int ligne = 0;
  try {
    for (const FicheImportee& f : fiches) {
      // Kept outside the loop so that the error message can name the line that failed.
      ligne = f.ligne;
      Alo* e = creer_entite_importee(classe, f, crees, ctx);
      if (e) appliquer_champs_importes(classe, e, f, sorte);
    }
  } catch (const erreur_gene& err) {
    // Must come before the new error is raised: leaving the function runs the destructor of avant,
    // which would keep the partial import.
    avant.annuler();
    lever_erreur(message("import_interrompu",
                         {StrToChaine(fichier), IntToEnt(ligne), StrToChaine(err.message())}),
                 false);
  }
  avant.valider();
  // Names with characters outside the code page are reported once the import has succeeded; they
  // do not prevent it.
  std::vector<NomHorsCodage> hors;
  for (const FicheImportee& f : fiches)
    if (!f.hors_codage.empty())
      hors.push_back({trim_espaces(f.nom + " " + f.prenom), f.hors_codage, f.ligne});
  signaler_noms_hors_codage(hors, codage_courant());
  return crees;
}

// ---------------------------------------------------------------------------------------
// The entry point

void importer_fichier(Alo* classe, const std::string& chemin) {
  // A name without a dot has no extension and is treated as a text file, recognised by its
  // content.
  const std::string nom = nom_de_fichier(chemin);
  const std::string ext =
      minuscules(nom.find('.') == std::string::npos ? std::string() : apres_dernier(nom, '.'));
  // The errors raised by the readers end here as a message. The completions below run in either
  // case, on whatever the reserves then hold.
  try {
    if (ext == "xml") {
      lire_xml_competition(classe, chemin);
    } else {
      std::ifstream in(chemin, std::ios::binary);
      std::stringstream ss;
      if (in) ss << in.rdbuf();
      // Covers a file that did not open and one that failed while being read.
      if (!in || in.bad())
        lever_erreur(
            message("import_arrete", {StrToChaine(chemin), StrToChaine(texte("fic_illisible"))}),
            false);
      std::vector<std::string> lignes = lignes_de_fichier(ss.str());
      // An empty file still needs a first line for the tests that follow.
      if (lignes.empty()) lignes.emplace_back();
      std::string ligne1 = utf8_en_ansi_si(lignes[0], false);
      int crees = 0;
      bool lu = true;
      // The fff form is recognised by its first line, which is passed apart from the others.
      if (est_ligne_fff(ligne1)) {
        std::vector<std::string> suite(lignes.begin() + 1, lignes.end());
        crees = creer_entites_fiches(classe, lire_fff(ligne1, suite, est_par_equipes()),
                                     SorteImport::fff, chemin);
      } else if (confirmer_colonnes_texte(classe, ligne1)) {
        // The reader must see the first line as it was converted for the recognition and shown to
        // the user.
        lignes[0] = ligne1;
        const bool entete = question(texte_maj("pas_ligne1") + " :\r" + ligne1, true);
        crees = creer_entites_fiches(classe, lire_lignes_colonnes(classe, lignes, entete),
                                     SorteImport::colonnes, chemin);
      } else {
        attention(texte("pas_type_connu"));
        // Prevents the final message from announcing 0 entities after a file of unknown type.
        lu = false;
      }
      if (lu) information(message("entitesGen_chargees", {IntToEnt(crees)}));
    }
  } catch (const erreur_gene& e) {
    attention(e.message());
  }
  // The argument chooses the reference nation: FRA for ffe, ITA for fis.
  if (est_ffe() || est_fis()) completer_ligues_importees(est_ffe());
  completer_nations_importees();
}

// ---------------------------------------------------------------------------------------
// Competition XML

void creer_entites_importees(Alo* classe, Alo* elements, const std::string& id_competition,
                             int& doublons, int& crees, bool equipe_par_id) {
  // Handles the elements in two passes: a possible move of the licences on the elements
  // themselves, then the creation of the entities.
  const Syms& x = s();
  auto attr = [](Alo* el, const char* n) { return AloToTexte(get_prop(el, sym(n))); };
  const std::string champ = minuscules(get_prop_texte(competition_courante(), sym("championnat")));
  if (champ != "fie" && champ != "efc") {
    // Outside fie and efc championships, licence numbers may stand in the wrong attribute. If 40
    // elements have licence and none has licencenat, the user is asked about these 40 and, on yes,
    // they are moved; a single licencenat is enough to skip the question.
    int nat = 0, fie = 0;
    for (Alo* l = elements; l; l = cdr(l)) {
      if (!attr(car(l), "licencenat").empty()) ++nat;
      if (!attr(car(l), "licence").empty()) ++fie;
    }
    if (nat == 0 && fie > 0 &&
        question(libelle_classe(classe, "2") + ", " +
                     message("Licence_LicenceNat", {IntToEnt(fie)}) + "?",
                 true)) {
      for (Alo* l = elements; l; l = cdr(l)) {
        Alo* el = car(l);
        Alo* v = get_prop(el, sym("licence"));
        if (!AloToTexte(v).empty()) {
          // The value is stored in its new place before the old one is cleared, so it is held by
          // the element throughout.
          put_prop(el, v, sym("licencenat"));
          put_prop(el, nullptr, sym("licence"));
        }
      }
    }
  }
  ContexteImport ctx;
  std::unordered_map<std::string, bool> vus;
  for (Alo* l = elements; l; l = cdr(l)) {
    Alo* el = car(l);
    const std::string id = attr(el, "id");
    if (!id.empty()) {
      // The first element with a given id wins and later ones are counted as doublons. Elements
      // without id are not compared.
      if (vus.count(id)) {
        ++doublons;
        continue;
      }
      vus[id] = true;
    }
    FicheImportee f;
    f.nom = attr(el, "nom");
    f.nation = attr(el, "nation");
    f.ligue = attr(el, "ligue");
    f.club = attr(el, "club");
    f.prenom = attr(el, "prenom");
    f.date_nais = attr(el, "datenaissance");
    f.points = attr(el, "points");
    f.serie = attr(el, "classement");
    f.lateralite = attr(el, "lateralite");
    // The national licence is used here, because creer_entite_importee takes the club code from
    // its beginning.
    f.licence = attr(el, "licencenat");
    if (est_par_equipes()) {
      // The attribute then holds an id and not a name; the "#" makes creer_entite_importee search
      // by id.
      if (equipe_par_id && classe == x.tireur) {
        const std::string eq = attr(el, "equipe");
        if (!eq.empty()) f.equipe = "#" + eq;
      } else if (classe == x.tireur) {
        f.equipe = attr(el, "equipe");
      }
      // Without this a team that has an id but no name would be refused as nameless.
      if (classe == x.equipe && f.nom.empty()) f.nom = id;
    }
    Alo* e = creer_entite_importee(classe, f, crees, ctx);
    if (!e) continue;
    mettre_texte(e, x.id, id);
    // Same key as the one built for a fencer's "#id" text, so a team can be found by id through
    // this index.
    if (classe == x.equipe && !id.empty()) ctx.noter(x.equipe, "#" + id, e);
    if (classe == x.tireur || classe == x.arbitre) {
      put_prop(e, sexe_de_texte(attr(el, "sexe")), sym_sexe());
      mettre_texte(e, x.licence_fie, attr(el, "licence"));
      mettre_texte(e, x.licence, attr(el, "licencenat"));
    }
    if (classe == x.tireur && mode_multi()) {
      // The competition given on the element comes first; the one of the file replaces it when
      // blank.
      std::string idc = trim_espaces(attr(el, "idcompetition"));
      if (idc.empty()) idc = id_competition;
      mettre_texte(e, x.idcompetition, maj(idc));
    }
    if (classe == x.arbitre) mettre_texte(e, x.categorie, attr(el, "categorie"));
  }
}

// The counts are the lengths of the whole reserves, so entities that were there before this import
// are included.
void rapport_import_xml(Alo* info) {
  std::string t = texte_maj("fic_trans_XML") + "\r" + texte("date") + ": " +
                  AloToStr(get_prop(info, sym("datefichierxml")));
  std::vector<Symbole*> classes = {s().tireur};
  if (est_par_equipes()) classes.push_back(s().equipe);
  classes.push_back(s().nation);
  classes.push_back(s().arbitre);
  for (Symbole* c : classes) {
    const int n = longueur(reserve_de(c));
    t += "\r" + message("entites_chargees",
                        {StrToChaine(libelle_classe(c, std::to_string(n))), IntToEnt(n)});
  }
  information(t);
}

void lire_xml_competition(Alo* classe, const std::string& chemin) {
  // A list made for the reader alone; it is freed after success and after failure.
  Alo* voulus = liste1(classe);
  DocumentXml d;
  try {
    d = lire_document_competition(chemin, voulus);
  } catch (const erreur_gene& e) {
    liberer(voulus);
    lever_erreur(message("import_arrete", {StrToChaine(chemin), StrToChaine(e.message())}), false);
  }
  liberer(voulus);
  Alo* elements = elements_document(d, static_cast<Symbole*>(classe));
  int doublons = 0, crees = 0;
  {
    // The inner block ends the snapshot as soon as the entities are created, before the list of
    // elements and the document are released.
    InstantaneReserves avant;
    try {
      creer_entites_importees(classe, elements, AloToTexte(get_prop(info_document(d), s().id)),
                              doublons, crees, false);
    } catch (const erreur_gene& e) {
      // The lists are restored and the memory freed first, since lever_erreur leaves the function.
      avant.annuler();
      liberer_cellules(elements);
      liberer_document_xml(d);
      lever_erreur(message("import_arrete", {StrToChaine(chemin), StrToChaine(e.message())}),
                   false);
    }
  }
  liberer_cellules(elements);
  rapport_import_xml(info_document(d));
  {
    // The names of a UTF-8 file that the code page the file was converted to cannot hold.
    std::ifstream in(chemin, std::ios::binary);
    std::stringstream octets;
    if (in) octets << in.rdbuf();
    const std::string codage = codage_texte_xml();
    signaler_noms_hors_codage(noms_xml_hors_codage(octets.str(), codage), codage);
  }
  liberer_document_xml(d);
}

// ---------------------------------------------------------------------------------------
// Completions

void completer_ligues_importees(bool ffe) {
  // Goes through the clubs first, then the fencers, who take the league of their club and so need
  // it completed.
  const Syms& x = s();
  const std::string ref = ffe ? "FRA" : "ITA";
  for (Alo* l = reserve_de(x.club); l; l = cdr(l)) {
    Alo* c = car(l);
    // Clubs of another nation and clubs that already have a league are left alone.
    if (AloToTexte(get_prop(c, x.nation1)) != ref || get_prop(c, x.ligue1)) continue;
    Alo* cc = chercher_objet_par_champs(contexte_de(x.club), x.nom, AloToTexte(get_prop(c, x.nom)),
                                        x.nation1, ref);
    if (cc) put_prop(c, get_prop(cc, x.ligue1), x.ligue1);
  }
  for (Alo* l = reserve_de(x.tireur); l; l = cdr(l)) {
    Alo* t = car(l);
    // The club's league replaces the fencer's own, whatever the nation; a fencer without club
    // keeps his.
    if (Alo* c = get_prop(t, x.club1)) put_prop(t, get_prop(c, x.ligue1), x.ligue1);
  }
}

// Takes the extended name and the continent from the context nation with exactly the same name,
// replacing what the imported nation had.
void completer_nations_importees() {
  const Syms& x = s();
  Alo* ctx = contexte_de(x.nation);
  for (Alo* l = reserve_de(x.nation); l; l = cdr(l)) {
    Alo* n = car(l);
    Alo* cn = ctx ? chercher_objet_par_champs(ctx, x.nom, AloToTexte(get_prop(n, x.nom))) : nullptr;
    put_prop(n, get_prop(cn, x.nom_etendu), x.nom_etendu);
    put_prop(n, get_prop(cn, x.continent), x.continent);
  }
}

// ---------------------------------------------------------------------------------------
// Context files

Alo* lire_fichier_contexte(const std::string& chemin, Alo* classe, Alo* info_champs) {
  Alo* r = nullptr;
  std::vector<LigneContexte> lignes = lire_lignes_contexte(chemin, info_champs);
  // Read from the last line because cons adds in front: B is placed, then A before it, and the
  // list has the order of the file. It is attached to no table; that is left to the caller.
  for (auto it = lignes.rbegin(); it != lignes.rend(); ++it) {
    Alo* o = nouvel_objet(classe);
    for (auto& [c, t] : *it) put_prop(o, StrToChaine(t), c);
    r = cons(o, r);
  }
  return r;
}

// Links the context lists together: the leagues to one nation, then the clubs to their league and
// that nation. The leagues have to come first, because the search for a club's league also
// compares the nation.
void completer_ligues_nations() {
  const Syms& x = s();
  Alo* contexte = contexte_courant();
  const bool ffe = est_ffe();
  const std::string code = ffe ? "FRA" : maj(get_prop_texte(contexte, sym("nationDesLigues")));
  TFicheEntites* tn = table_de(x.nation);
  Alo* nation = chercher_objet_par_champs(contexte_de(x.nation), x.nom, code);
  // A nation missing from the context is created and added to it. With an empty code there is
  // none, and the leagues and clubs receive nil.
  if (!nation && !code.empty()) {
    nation = nouvel_objet(x.nation);
    put_prop(nation, StrToChaine(code), x.nom);
    if (tn) affecter_liste(tn->liste_contexte, cons(nation, tn->liste_contexte));
  }
  for (Alo* l = contexte_de(x.ligue); l; l = cdr(l)) put_prop(car(l), nation, x.nation1);
  // Position, counted from 1, and length of the league code inside the club code. These values
  // hold for ffe; otherwise the context supplies both.
  int pos = 3, lon = 3;
  if (!ffe) {
    Alo* zone = get_prop(contexte, sym("zoneLigueDansCodeClub"));
    pos = EntToInt(nieme(zone, 0));
    lon = EntToInt(nieme(zone, 1));
  }
  // A zone of 0 means that club codes tell nothing about the league, so the clubs stay as they
  // are.
  if (pos == 0 || lon == 0) return;
  for (Alo* l = contexte_de(x.club); l; l = cdr(l)) {
    Alo* c = car(l);
    const std::string cc = AloToTexte(get_prop(c, x.code));
    // With position 3 and length 3, the club code "01234567" gives "234". A code that ends before
    // the position gives an empty text instead of an out-of-range substr.
    const std::string code_ligue = pos >= 1 && static_cast<size_t>(pos - 1) < cc.size()
                                       ? cc.substr(pos - 1, lon)
                                       : std::string();
    Alo* lg = nullptr;
    // An empty league code skips the search, so leagues without code do not match it.
    for (Alo* m = contexte_de(x.ligue); m && !code_ligue.empty(); m = cdr(m))
      if (AloToTexte(get_prop(car(m), x.code)) == code_ligue &&
          get_prop(car(m), x.nation1) == nation) {
        lg = car(m);
        break;
      }
    // Written even when no league was found, which clears an earlier one.
    put_prop(c, lg, x.ligue1);
    put_prop(c, nation, x.nation1);
  }
}

}  // namespace valdore
