/*
 * Turns the properties of an entity (fencer, club, nation, league) into the values and texts that
 * are displayed. A field is resolved in two steps: the class's description of the field may name a
 * computing rule, and valeur_selon_regle then either computes the value or reads the stored
 * property; texte_champ and the affichage texts build on that result. Names, short names and
 * affiliations are composed from the same property reads, and two of them are written back to the
 * entity as caches. Two process-wide settings affect the results: the clubs-or-nations flag, and
 * the lookup function that must be installed before leagues held as keys can be resolved. Age
 * categories also depend on the open competition and its context.
 */
#include "entities/field_values.h"

#include "base/code_page.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "dictionary/data_dictionary.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"

#include <algorithm>

namespace valdore {

namespace {

// Symbols are compared by pointer throughout, which relies on StrToSym returning the same symbol
// for the same name. The spelling, including case as in groupeG or NomPrenom, is therefore part of
// the key.
struct Cles {
  Symbole* classe = StrToSym("classe");
  Symbole* si_besoin = StrToSym("si_besoin");
  Symbole* calcul_categorie = StrToSym("calcul_categorie");
  Symbole* calcul_nomprenom = StrToSym("calcul_nomPrenom");
  Symbole* calcul_cid_ffe = StrToSym("calcul_cid_ffe");
  Symbole* calcul_region_ffe = StrToSym("calcul_region_ffe");
  Symbole* date = StrToSym("date");
  Symbole* date_nais = StrToSym("date_nais");
  Symbole* saison_reference = StrToSym("saison_reference");
  Symbole* info_categorie_dates = StrToSym("info_categorie_dates");
  Symbole* info_categorie = StrToSym("info_categorie");
  Symbole* categorie = StrToSym("categorie");
  Symbole* serie = StrToSym("serie");
  Symbole* groupeg = StrToSym("groupeG");
  Symbole* raison = StrToSym("raison");
  Symbole* type = StrToSym("type");
  Symbole* exempte = StrToSym("exempte");
  Symbole* rang = StrToSym("rang");
  Symbole* d0 = StrToSym("0D");
  Symbole* d1 = StrToSym("1D");
  Symbole* v0 = StrToSym("0V");
  Symbole* suivant = StrToSym("suivant");
  Symbole* nobody = StrToSym("nobody");
  Symbole* prenom = StrToSym("prenom");
  Symbole* nomprenom = StrToSym("NomPrenom");
  Symbole* nomsur10 = StrToSym("NomSur10");
  Symbole* nation = StrToSym("nation");
  Symbole* club = StrToSym("club");
  Symbole* ligue = StrToSym("ligue");
  Symbole* tireur = StrToSym("tireur");
  Symbole* arbitre = StrToSym("arbitre");
  Symbole* assistant = StrToSym("assistant");
  Symbole* nation1 = StrToSym("nation1");
  Symbole* ligue1 = StrToSym("ligue1");
  Symbole* club1 = StrToSym("club1");
  Symbole* tous = StrToSym("tous");
  Symbole* cid = StrToSym("cid");
  Symbole* region = StrToSym("region");
  Symbole* affichage = StrToSym("affichage");
  Symbole* affichage_red = StrToSym("affichage_red");
  Symbole* taillecar = StrToSym("taillecar");
  Symbole* genre = StrToSym("genre");
  Symbole* feminin = StrToSym("feminin");
  Symbole* texte_ligue = StrToSym("texte_ligue");
  Symbole* federation = StrToSym("federation");
};
// Built on the first call rather than at program start, so StrToSym does not run during static
// initialisation.
const Cles& cles() {
  static Cles c;
  return c;
}

bool& clubs_sur_pistes() {
  static bool b = false;
  return b;
}

// Null until installer_chercher_entite_par_cle is called; ligue_de tests it before each use.
ChercherEntiteParCle& chercheur() {
  static ChercherEntiteParCle c = nullptr;
  return c;
}

// Whether get_prop may be asked of the value.
bool a_des_proprietes(Alo* v) {
  // A symbol qualifies only when its value is an object; a plain symbol such as a category name
  // does not.
  return est_objet(v) || (est_symbole(v) && est_objet(static_cast<Symbole*>(v)->valeur));
}

// The guarded read behind nearly every access here: a value without properties gives nil, so reads
// can be nested, as in prop(prop(classe, champ), type), without a test at each level.
Alo* prop(Alo* objet, Symbole* cle) {
  return a_des_proprietes(objet) ? get_prop(objet, cle) : nullptr;
}

Alo* classe_de(Alo* entite) { return prop(entite, cles().classe); }

// Nobody may arrive as the symbol itself or as the object that symbol holds, so both are matched.
// The null test on the held value keeps the match false while the symbol has none.
bool est_nobody(Alo* entite) {
  Alo* n = cles().nobody->valeur;
  return entite && (entite == cles().nobody || (n && entite == n));
}

// The name of an affiliation value: an object's nom, otherwise its display text.
std::string texte_affiliation_valeur(Alo* v) {
  if (a_des_proprietes(v)) return AloToTexte(get_prop(v, sym_nom()));
  return AloToTexte(v);
}

// A date whose year is set, or nullptr.
const Date* date_avec_annee(Alo* v) {
  if (!est_date(v)) return nullptr;
  const Date* d = static_cast<const Date*>(v);
  return d->annee == 0 ? nullptr : d;
}

// The season is named by the year it ends in and changes on 1 September: 31 August 2023 gives
// 2023, 1 September 2023 gives 2024.
int annee_saison(const Date* d) { return d->annee + (d->mois > 8 ? 1 : 0); }

// Whether the level asks for that affiliation field: the field symbol itself or a list
// that holds it.
bool niveau_nomme(Alo* niveau, Symbole* champ) {
  if (niveau == champ) return true;
  return consp(niveau) && memq(champ, niveau);
}

bool dans(Alo* v, std::initializer_list<Symbole*> l) {
  for (Symbole* s : l)
    if (v == s) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Field values

Alo* regle_decrite(Alo* description) { return prop(description, cles().si_besoin); }

Alo* regle_du_champ(Alo* classe, Symbole* champ) { return regle_decrite(prop(classe, champ)); }

Alo* valeur_decrite(Alo* description, Alo* entite, Symbole* champ) {
  return valeur_selon_regle(regle_decrite(description), entite, champ);
}

// The rule is compared by identity, so nil or an unknown rule falls through to the stored
// property. The computed rules ignore champ and read whichever properties they need.
Alo* valeur_selon_regle(Alo* regle, Alo* entite, Symbole* champ) {
  const Cles& k = cles();
  if (regle == k.calcul_categorie)
    return categorie_de(prop(competition_courante(), k.date), prop(entite, k.date_nais));
  if (regle == k.calcul_nomprenom) return nom_prenom(entite);
  if (regle == k.calcul_cid_ffe) return cid_ffe(entite);
  if (regle == k.calcul_region_ffe) return region_ffe(entite);
  Alo* v = prop(entite, champ);
  // A value of the form "&name" stands for the program's text of that name: a symbol (the
  // defaults of the schemas are written so) always, a text only when the name is a text key,
  // so that a name typed or imported with a leading "&" is shown as it stands.
  const std::string* t = est_chaine(v)    ? &static_cast<Chaine*>(v)->texte
                         : est_symbole(v) ? &static_cast<Symbole*>(v)->nom
                                          : nullptr;
  if (t && !t->empty() && (*t)[0] == '&') {
    const std::string cle = t->substr(1, 255);
    // The "?key?" form is taken as the sign that texte_brut knows no such key. A text that fails
    // this test is returned unchanged, "&" included.
    if (est_symbole(v) || texte_brut(cle) != "?" + cle + "?") return StrToSym(texte(cle));
  }
  return v;
}

Alo* valeur_calculee(Alo* classe, Alo* entite, Alo* champ) {
  if (!est_symbole(champ)) return nullptr;
  Symbole* s = static_cast<Symbole*>(champ);
  return valeur_selon_regle(regle_du_champ(classe, s), entite, s);
}

Alo* valeur_champ_calculee(Alo* entite, Alo* champ) {
  return valeur_calculee(classe_de(entite), entite, champ);
}

// The order of the tests matters: the fields with their own texts are handled before the type of
// the field is looked up, and a missing value leaves first, so the special texts are made only for
// a value that exists.
std::string texte_champ(Alo* entite, Alo* champ) {
  const Cles& k = cles();
  Alo* v = valeur_champ_calculee(entite, champ);
  if (!v) return std::string();
  if (champ == k.categorie && est_chaine(v)) return texte_atome(v);
  if (champ == k.serie) return texte_serie(v);
  if (champ == k.groupeg) return texte_marque_groupe(EntToInt(v));
  if (champ == k.raison) return texte_raison(v);
  Alo* type = est_symbole(champ)
                  ? prop(prop(classe_de(entite), static_cast<Symbole*>(champ)), k.type)
                  : nullptr;
  // The value exempte is agreed in gender whatever the type of its field.
  if (est_type_enumere(type) || v == k.exempte)
    return texte_accorde(AloToTexte(v), marque_genre(entite));
  return AloToTexte(v);
}

// The list (4 2 7) gives "4 2 7". The blank after the first element is added even when nothing
// follows, so (4) gives "4 " with a trailing blank.
std::string texte_serie(Alo* valeur) {
  if (!consp(valeur)) return AloToTexte(valeur);
  std::string t = AloToTexte(car(valeur));
  std::string reste;
  for (Alo* l = cdr(valeur); consp(l); l = cdr(l)) {
    if (!reste.empty()) reste += " ";
    reste += AloToTexte(car(l));
  }
  return t + " " + reste;
}

std::string texte_marque_groupe(int32_t n) {
  if (n >= 2) return texte("qualifie1%") + "++";
  if (n == 1) return "+";
  if (n == 0) return "?";
  if (n == -1) return "-";
  return texte("elimine1%") + "--";
}

std::string texte_raison(Alo* raison) {
  const Cles& k = cles();
  // A text is turned into its symbol first, so "0D" stored as text and the symbol 0D give the same
  // result. Other kinds of value become null and end in the empty text.
  Alo* r = est_symbole(raison) || est_chaine(raison) ? AloToSym(raison) : nullptr;
  if (r == k.rang) return texte("rang");
  if (r == k.d0) return "0 " + texte("defaite");
  if (r == k.d1) return "1 " + texte("defaite");
  if (r == k.v0) return "0 " + texte("victoire");
  if (r == k.suivant) return texte("suivant");
  return std::string();
}

// Both methods return the first entry whose bounds contain the birth date, bounds included, so the
// order of the list decides between overlapping entries. A missing date, or one whose year is 0,
// gives nil.
Alo* categorie_de(Alo* date_reference, Alo* date_naissance) {
  const Cles& k = cles();
  Alo* info = info_categorie_courante();
  Alo* saison = prop(info, k.saison_reference);
  Alo* par_dates = prop(info, k.info_categorie_dates);
  const Date* d = date_avec_annee(date_reference);
  const Date* b = date_avec_annee(date_naissance);
  if (!d || !b) return nullptr;
  // Once a reference season and its date bounds exist they alone decide: when no entry matches,
  // the result is nil and the age bounds are not tried.
  if (saison && par_dates) {
    const std::string t = AloToTexte(saison);
    const size_t tiret = t.find('-');
    // The reference year is what follows the first dash, so "2023-2024" gives 2024; without a dash
    // the whole text is read.
    const int32_t y = EntToInt(StrToEnt(tiret == std::string::npos ? t : t.substr(tiret + 1)));
    if (y == 0) return nullptr;
    // The bounds are written for the reference season, so the birth year is moved by the distance
    // between the seasons instead of moving every bound. With reference 2024 and a competition on
    // 10 October 2024 (season 2025) the shift is -1, and a birth in 2008 is tested as 2007.
    const int decalage = y - annee_saison(d);
    Date b2(b->jour, b->mois, static_cast<int16_t>(b->annee + decalage));
    for (Alo* l = par_dates; consp(l); l = cdr(l)) {
      Alo* e = car(l);
      Alo* premier = cadr(e);
      Alo* dernier = caddr(e);
      if (!est_date(premier) || !est_date(dernier)) continue;
      // Written as two negated "earlier than" tests so that a birth on the first or the last day
      // of the range is accepted.
      if (!b2.inferieur(premier) && !static_cast<Date*>(dernier)->inferieur(&b2)) return car(e);
    }
    return nullptr;
  }
  // Only the birth year counts here, not the birthday: a competition on 10 October 2024 and a
  // birth at any time in 2008 give 2025 - 2008 = 17.
  const int age = annee_saison(d) - b->annee;
  for (Alo* l = prop(contexte_courant(), k.info_categorie); consp(l); l = cdr(l)) {
    Alo* e = car(l);
    Alo* bas = cadr(e);
    Alo* haut = caddr(e);
    if (!est_entier(bas) || !est_entier(haut)) continue;
    if (EntToInt(bas) <= age && age <= EntToInt(haut)) return car(e);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Names and affiliations

Alo* nom_prenom(Alo* entite) {
  // The text is rebuilt on each call and compared with the cache, so a changed name or first name
  // is picked up by itself. The property is replaced only when the text differs, and the returned
  // value is the one stored on the entity.
  const Cles& k = cles();
  if (!a_des_proprietes(entite)) return nullptr;
  std::string t = est_nobody(entite) ? std::string("---------")
                                     : trim_espaces(AloToTexte(get_prop(entite, sym_nom())) + " " +
                                                    AloToTexte(get_prop(entite, k.prenom)));
  Alo* cache = get_prop(entite, k.nomprenom);
  if (!cache || AloToTexte(cache) != t) put_prop(entite, StrToChaine(t), k.nomprenom);
  return get_prop(entite, k.nomprenom);
}

std::string nom_prenom_texte(Alo* entite) { return AloToTexte(nom_prenom(entite)); }

std::string nom_et_nation(Alo* entite) {
  return trim_espaces(AloToTexte(prop(entite, sym_nom())) + " " + code_nation(entite));
}

std::string nom_et_affiliation(Alo* entite, Alo* niveau) {
  return trim_espaces(AloToTexte(prop(entite, sym_nom())) + " " +
                      trim_espaces(texte_affiliation_niveau(entite, niveau)));
}

std::string texte_affiliation_niveau(Alo* entite, Alo* niveau) {
  const Cles& k = cles();
  if (est_entier(niveau) && EntToInt(niveau) == 3) niveau = nullptr;
  const int n = est_entier(niveau) ? EntToInt(niveau) : 0;
  const bool tous = niveau == k.tous;
  std::string t;
  // Each part brings its own leading blank and empty parts add nothing, so the result starts with
  // a blank whenever it has a part; nom_et_affiliation trims it.
  auto ajouter = [&t](const std::string& partie) {
    if (!partie.empty()) t += " " + partie;
  };
  if (tous || n == 1 || !niveau || niveau_nomme(niveau, k.nation1)) ajouter(code_nation(entite));
  if (tous || n == 4 || niveau_nomme(niveau, k.ligue1))
    ajouter(texte_affiliation_valeur(ligue_de(entite)));
  if (n == 5) ajouter(AloToTexte(cid_ffe(entite)));
  if (n == 6) ajouter(AloToTexte(region_ffe(entite)));
  if (tous || n == 2 || !niveau || niveau_nomme(niveau, k.club1)) ajouter(nom_club(entite));
  return t;
}

std::string code_nation(Alo* entite) {
  const Cles& k = cles();
  // Three blanks are not an empty text: texte_affiliation_niveau still adds them as a part for
  // nobody.
  if (est_nobody(entite)) return "   ";
  if (classe_de(entite) == k.nation) return AloToTexte(entite);
  return texte_affiliation_valeur(prop(entite, k.nation1));
}

std::string nom_club(Alo* entite) {
  const Cles& k = cles();
  if (est_nobody(entite)) return "   ";
  if (classe_de(entite) == k.club) return AloToTexte(entite);
  return texte_affiliation_valeur(prop(entite, k.club1));
}

std::string code_nation_ou_club(Alo* entite) {
  return clubs_sur_pistes() ? nom_club(entite) : code_nation(entite);
}

bool clubs_sur_ecrans_pistes() { return clubs_sur_pistes(); }
void fixer_clubs_sur_ecrans_pistes(bool oui) { clubs_sur_pistes() = oui; }

// The affiliations are returned as stored: a ligue1 that is still a key stays a key here, unlike
// in ligue_de.
Alo* affiliation_de(Alo* entite) {
  const Cles& k = cles();
  return liste3(prop(entite, k.nation1), prop(entite, k.ligue1), prop(entite, k.club1));
}

// When no lookup is installed, or it finds nothing, the key itself is returned. Callers must
// therefore accept a value that is not a league object.
Alo* ligue_de(Alo* entite) {
  const Cles& k = cles();
  Alo* v = prop(entite, k.ligue1);
  if (est_entier(v) && chercheur()) {
    if (Alo* trouvee = chercheur()(k.ligue, EntToInt(v))) return trouvee;
  }
  return v;
}

Alo* cid_ffe(Alo* entite) { return prop(ligue_de(entite), cles().cid); }
Alo* region_ffe(Alo* entite) { return prop(ligue_de(entite), cles().region); }

bool est_ffe() {
  const std::string f = minuscules(get_prop_texte(contexte_courant(), cles().federation));
  // The literal is split after each hexadecimal escape because C++ would otherwise read the
  // following "d" or "a" as further digits of the escape.
  return f == "ffe" || f == "f\xE9"
                            "d. fran\xE7"
                            "aise d'escrime";
}

bool est_fis() {
  const std::string f = minuscules(get_prop_texte(contexte_courant(), cles().federation));
  return f == "fis" || f == "federazione italiana scherma";
}

void installer_chercher_entite_par_cle(ChercherEntiteParCle chercher) {
  // Passing null removes the lookup.
  noter_couture("installer_chercher_entite_par_cle", chercher != nullptr);
  chercheur() = chercher;
}

void installer_codes_ligue() {
  installer_calcul_code_ligue([](Alo* entite, Symbole* cle) -> Alo* {
    // Every key other than cid is answered with the region, so this rule must be called for these
    // two keys only.
    return cle == cles().cid ? cid_ffe(entite) : region_ffe(entite);
  });
}

// ---------------------------------------------------------------------------------------
// Display texts and short names

std::string texte_affichage(Alo* entite) {
  const Cles& k = cles();
  Alo* classe = classe_de(entite);
  std::string t;
  for (Alo* l = prop(classe, k.affichage); consp(l); l = cdr(l)) {
    Alo* champ = car(l);
    if (!est_symbole(champ)) continue;
    Symbole* s = static_cast<Symbole*>(champ);
    // The description is fetched once and serves both the computing rule and the column width.
    Alo* description = prop(classe, s);
    Alo* largeur = prop(description, k.taillecar);
    t += AloToTexteCadre(valeur_decrite(description, entite, s),
                         est_entier(largeur) ? EntToInt(largeur) : 10);
    t += " ";
  }
  return t;
}

std::string texte_affichage_reduit(Alo* entite) {
  const Cles& k = cles();
  Alo* classe = classe_de(entite);
  Alo* champs = prop(classe, k.affichage_red);
  if (!champs) champs = prop(classe, k.affichage);
  std::string t;
  for (Alo* l = champs; consp(l); l = cdr(l)) {
    Alo* champ = car(l);
    if (!est_symbole(champ)) continue;
    t += AloToTexte(valeur_calculee(classe, entite, champ));
    t += " ";
  }
  return t;
}

// Anything outside A to Z ends a word, so "Jean-Pierre" gives "J.P." with points and "J P "
// without. The cut to the width can separate a letter from its point: width 3 gives "J.P", a case
// nom_tronque handles. A negative width counts as 0.
std::string initiales(const std::string& prenom, int largeur, bool points) {
  // Accents off first, so that an accented initial (Émile) is still taken.
  const std::string p = majuscules(sans_accents(trim_espaces(prenom)));
  std::string r;
  bool dans_mot = false;
  for (char c : p) {
    const bool lettre = c >= 'A' && c <= 'Z';
    if (lettre && !dans_mot) {
      r += c;
      r += points ? '.' : ' ';
    }
    dans_mot = lettre;
  }
  if (largeur < 0) largeur = 0;
  if (r.size() > static_cast<size_t>(largeur)) r.resize(static_cast<size_t>(largeur));
  return r;
}

// The name has priority over the initials, and the last step frames the result to largeur. In the
// examples below the name is DURAND, 6 characters.
std::string nom_tronque(Alo* entite, int largeur, bool points) {
  const Cles& k = cles();
  if (largeur < 0) largeur = 0;
  const size_t w = static_cast<size_t>(largeur);
  const std::string n = trim_espaces(AloToTexte(prop(entite, sym_nom())));
  Alo* classe = classe_de(entite);
  const bool personne = dans(classe, {k.tireur, k.arbitre, k.assistant});
  // Initials need at least two free positions, one for the blank and one for a letter. With width
  // 10, a name of 9 characters is shown alone, as is any name of a class other than the three
  // listed.
  if (n.size() + 1 >= w || !personne) {
    std::string r = cadrer_gauche(n, largeur);
    if (n.size() > w && w > 0) {
      // A cut name ends in a point in its last position, unless the cut falls at a blank or just
      // after one, where the point would stand alone or replace a single letter. The indexing
      // relies on cadrer_gauche having returned at least w characters.
      const bool blanc = r[w - 1] == ' ' || (w >= 2 && r[w - 2] == ' ');
      if (!blanc) r[w - 1] = '.';
    }
    return r;
  }
  // This room also has to hold the separating blank, so a full set of initials makes the joined
  // text one character too long; the branches below or the final framing absorb it.
  const int reste = largeur - static_cast<int>(n.size());
  const std::string i = initiales(AloToTexte(prop(entite, k.prenom)), reste, points);
  std::string r;
  if (!points) {
    r = n + " " + i;
  } else {
    const std::string nation = majuscules(trim_espaces(code_nation(entite)));
    // For these codes the name stays in front of the initials; for other nations the dotted
    // initials come first.
    const bool nom_d_abord =
        nation == "CHN" || nation == "TPE" || nation == "HKG" || nation == "KOR" || nation == "PRK";
    if (nom_d_abord)
      r = n + " " + i;
    else if (static_cast<int>(i.size()) < reste)
      r = i + " " + n;
    else if (!i.empty() && i.back() == '.')
      r = i + n;
    else
      r = (i.empty() ? i : i.substr(0, i.size() - 1)) + " " + n;
  }
  return cadrer_gauche(r, largeur);
}

// Unlike NomPrenom, this cache is not checked against the name: after a change of name, first name
// or short-name size the old text is returned until the property is replaced or cleared. Framing
// applies to the returned text only, so the cache keeps the unframed form.
std::string nom_sur_10(Alo* entite, bool cadrer) {
  const Cles& k = cles();
  Alo* cache = prop(entite, k.nomsur10);
  std::string t;
  if (cache) {
    // The cached text as stored, blanks included: the same text as the call that made it.
    t = est_chaine(cache) ? texte_atome(cache) : AloToTexte(cache);
  } else {
    t = nom_tronque(entite, taille_noms_courts_option(), false);
    if (a_des_proprietes(entite)) put_prop(entite, StrToChaine(t), k.nomsur10);
  }
  return cadrer ? cadrer_translit(t, 10) : t;
}

std::string libelle_classe(Alo* classe, const std::string& nombre) {
  const Cles& k = cles();
  if (!est_symbole(classe)) return std::string();
  const bool pluriel = !nombre.empty() && nombre != "0" && nombre != "1";
  std::string nom = static_cast<Symbole*>(classe)->nom;
  if (classe == k.ligue) {
    std::string mot = trim_espaces(get_prop_texte(competition_courante(), k.texte_ligue));
    if (!mot.empty()) nom = mot;
  }
  // A class whose genre is anything but feminin, or absent, is treated as masculine. The mark is
  // completed to "(f)", "(f+)", "(m)" or "(m+)" before texte_accorde uses it.
  std::string marque = prop(classe, k.genre) == k.feminin ? "(f" : "(m";
  if (pluriel) marque += "+";
  marque += ")";
  return sans_points_interrogation(texte_accorde(nom, marque));
}

}  // namespace valdore
