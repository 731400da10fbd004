#include "lang/objects.h"

#include "base/code_page.h"
#include "base/seams.h"
#include "base/texts.h"

#include <vector>

namespace valdore {

namespace {

Propriete* trouver(const Objet* o, const Alo* cle) {
  for (Propriete* p = o->premiere; p; p = p->suivant)
    if (p->cle == cle) return p;
  return nullptr;
}

// The object a value stands for, without raising: an objet itself, the objet value of a
// symbol; nullptr for anything else.
Objet* objet_ou_nul(Alo* v) {
  if (!v) return nullptr;
  if (v->genre() == Genre::objet) return static_cast<Objet*>(v);
  if (v->genre() == Genre::symbole) {
    Alo* val = static_cast<Symbole*>(v)->valeur;
    if (val && val->genre() == Genre::objet) return static_cast<Objet*>(val);
  }
  return nullptr;
}

CalculCodeLigue calcul_code_ligue = nullptr;

Symbole* sym_cid() {
  static Symbole* s = StrToSym("cid");
  return s;
}
Symbole* sym_region() {
  static Symbole* s = StrToSym("region");
  return s;
}
Symbole* sym_ligue() {
  static Symbole* s = StrToSym("ligue");
  return s;
}
Symbole* sym_champs_affiches() {
  static Symbole* s = StrToSym("champs_affiches");
  return s;
}

void poser(Alo* objet, Alo* valeur, Alo* cle, bool liberer_ancien);

void oter(Alo* objet, Alo* cle, bool liberer_valeur, const char* contexte) {
  if (!objet) return;
  Objet* o = objet_de(objet, contexte);
  if (!o) return;
  Propriete* prec = nullptr;
  for (Propriete* p = o->premiere; p; prec = p, p = p->suivant) {
    if (p->cle != cle) continue;
    if (prec)
      prec->suivant = p->suivant;
    else
      o->premiere = p->suivant;
    p->suivant = nullptr;
    Alo* v = p->valeur;
    p->valeur = nullptr;
    if (liberer_valeur) dereferencer(v);
    delete p;
    return;
  }
}

void poser(Alo* objet, Alo* valeur, Alo* cle, bool liberer_ancien) {
  if (!objet || !cle) return;
  Symbole* k = verif_symbole("put_prop", cle);
  if (!valeur) {
    oter(objet, k, liberer_ancien, "put_prop");
    return;
  }
  Objet* o = objet_de(objet, "put_prop");
  if (!o) {
    o = creer_objet();
    setqq(objet, o);
  }
  incr_compte(valeur);
  Propriete* dern = nullptr;
  for (Propriete* p = o->premiere; p; dern = p, p = p->suivant) {
    if (p->cle != k) continue;
    Alo* ancien = p->valeur;
    p->valeur = valeur;
    if (liberer_ancien) dereferencer(ancien);
    return;
  }
  Propriete* p = new Propriete();
  p->cle = k;
  p->valeur = valeur;
  if (dern)
    dern->suivant = p;
  else
    o->premiere = p;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Classes

std::string Propriete::en_texte(const std::string& options) const {
  std::string r;
  ajouter_texte(r, options);
  return r;
}

void Propriete::ajouter_texte(std::string& r, const std::string& options) const {
  r += '[';
  if (cle)
    cle->ajouter_texte(r, options);
  else
    r += "()";
  r += ' ';
  if (valeur)
    valeur->ajouter_texte(r, options);
  else
    r += "()";
  r += ']';
}

std::string Objet::en_texte(const std::string& options) const {
  std::string r;
  ajouter_texte(r, options);
  return r;
}

void Objet::ajouter_texte(std::string& r, const std::string& options) const {
  static const std::string blanc = " ";
  const std::string& opt = options.empty() ? blanc : options;
  const char premier = opt[0];
  if (premier == '0' || premier == 'a') {
    Propriete* p = trouver(this, premier == '0' ? sym_cle() : sym_nom());
    if (p && p->valeur) {
      p->valeur->ajouter_texte(r, opt.substr(1, 10));
      return;
    }
  }
  // In full; with "1" and "b" the objects inside are shown by their key or name.
  std::string change;
  if (premier == '1' || premier == 'b') {
    change = opt;
    change[0] = premier == '1' ? '0' : 'a';
  }
  const std::string& interieur = change.empty() ? opt : change;
  ajouter_prefixe_compte(r, opt, compte);
  r += '{';
  for (Propriete* p = premiere; p; p = p->suivant) {
    if (!p->valeur || p->valeur->genre() == Genre::ovni) continue;
    p->ajouter_texte(r, interieur);
    if (p->suivant) r += ' ';
  }
  r += '}';
}

// ---------------------------------------------------------------------------------------
// Resolving and checking

bool est_objet(const Alo* v) { return v && v->genre() == Genre::objet; }

Objet* verif_objet(const std::string& contexte, Alo* v) {
  if (!est_objet(v)) erreur_alo(contexte + " n'est pas un objet", v);
  return static_cast<Objet*>(v);
}

Objet* objet_de(Alo* v, const std::string& contexte) {
  if (!v) erreur_alo(contexte + ", l'objet est vide", v);
  if (v->genre() == Genre::objet) return static_cast<Objet*>(v);
  if (v->genre() == Genre::symbole) {
    Alo* val = static_cast<Symbole*>(v)->valeur;
    if (!val) return nullptr;
    if (val->genre() == Genre::objet) return static_cast<Objet*>(val);
  }
  erreur_alo(contexte + " sur une chose qui n'est pas un objet", v);
}

// ---------------------------------------------------------------------------------------
// Properties

Alo* get_prop(Alo* objet, Alo* cle) {
  if (!objet) return nullptr;
  Objet* o = objet_de(objet, "get_prop");
  if (!o) return nullptr;
  Propriete* p = trouver(o, cle);
  return p ? p->valeur : nullptr;
}

void put_prop(Alo* objet, Alo* valeur, Alo* cle) { poser(objet, valeur, cle, true); }

void put_prop(Alo* objet, Etranger* valeur, Alo* cle) {
  if (!objet || !cle) return;
  verif_symbole("put_prop", cle);
  if (!valeur) {
    poser(objet, nullptr, cle, true);
    return;
  }
  objet_de(objet, "put_prop");  // raises before a wrapper is made for nothing
  poser(objet, ovni(valeur), cle, true);
}

void put_prop_sans_liberer(Alo* objet, Alo* valeur, Alo* cle) { poser(objet, valeur, cle, false); }

void del_prop(Alo* objet, Alo* cle, bool liberer) { oter(objet, cle, liberer, "del_prop"); }

void del_prop_sans_liberer(Alo* objet, Alo* cle) { oter(objet, cle, false, "del_prop"); }

void del_props(Alo* objet, const std::vector<Symbole*>& cles) {
  if (!objet || cles.empty()) return;
  if (cles.size() > 64) erreur_alo("del_props, plus de 64 cl\xE9s", objet);
  Objet* o = objet_de(objet, "put_prop");
  if (!o) return;
  uint64_t otees = 0;             // the keys whose first property is gone
  const FiltreCles filtre(cles);  // most properties are passed over at once
  Propriete* prec = nullptr;
  for (Propriete* p = o->premiere; p;) {
    Propriete* suivante = p->suivant;
    size_t k = filtre.peut_etre(p->cle) ? 0 : cles.size();
    while (k < cles.size() && (cles[k] != p->cle || (otees >> k & 1u))) ++k;
    if (k == cles.size()) {
      prec = p;
      p = suivante;
      continue;
    }
    otees |= uint64_t{1} << k;
    if (prec)
      prec->suivant = suivante;
    else
      o->premiere = suivante;
    p->suivant = nullptr;
    Alo* v = p->valeur;
    p->valeur = nullptr;
    dereferencer(v);
    delete p;
    p = suivante;
  }
}

void put_prop_si_change(Alo* objet, Alo* valeur, Alo* cle, bool& change) {
  if (put_prop_modif(objet, valeur, cle)) change = true;
}

bool put_prop_modif(Alo* objet, Alo* valeur, Alo* cle) {
  if (!objet || !cle) return false;
  if (egal_alo(get_prop(objet, cle), valeur)) return false;
  put_prop(objet, valeur, cle);
  return true;
}

bool put_prop_texte(Alo* objet, const std::string& texte, Alo* cle) {
  if (!objet || !cle) return false;
  verif_symbole("put_prop", cle);
  if (AloToTexte(get_prop(objet, cle)) == texte) return false;
  put_prop(objet, StrToChaine(texte), cle);
  return true;
}

void ajouter_prop_liste(Alo* objet, Alo* valeur, Alo* cle) {
  if (!objet || !cle) return;
  Alo* l = get_prop(objet, cle);
  if (memq(valeur, l)) return;
  if (!l) {
    verif_symbole("put_prop", cle);
    put_prop(objet, liste1(valeur), cle);
  } else {
    add(l, valeur);
  }
}

void copier_prop(Alo* source, Alo* cle, Alo* destination) {
  put_prop(destination, get_prop(source, cle), cle);
}

bool copier_prop_modif(Alo* source, Alo* cle, Alo* destination) {
  if (egal_souple_alo(get_prop(source, cle), get_prop(destination, cle))) return false;
  copier_prop(source, cle, destination);
  return true;
}

int32_t incr_prop(Alo* objet, Alo* cle, int32_t n) {
  Alo* v = get_prop(objet, cle);
  if (!est_entier(v)) return 2147483647;
  Alo* r = plus_entier(v, n);
  put_prop(objet, r, cle);
  return static_cast<Entier*>(r)->valeur;
}

int32_t get_prop_entier(Alo* objet, Alo* cle) { return EntToInt(get_prop(objet, cle)); }

std::string get_prop_texte(Alo* objet, Alo* cle) { return AloToTexte(get_prop(objet, cle)); }

std::string get_prop_texte_defaut(Alo* objet, Alo* cle, const std::string& defaut) {
  Alo* v = get_prop(objet, cle);
  return v ? AloToTexte(v) : defaut;
}

std::string get_prop_majuscule(Alo* objet, Alo* cle) {
  return majuscules(get_prop_texte(objet, cle));
}

std::string get_prop_minuscule(Alo* objet, Alo* cle) {
  return minuscules(get_prop_texte(objet, cle));
}

void installer_calcul_code_ligue(CalculCodeLigue calcul) {
  noter_couture("installer_calcul_code_ligue", calcul != nullptr);
  calcul_code_ligue = calcul;
}

CalculCodeLigue calcul_code_ligue_installe() { return calcul_code_ligue; }

Alo* Gget_prop_l(Alo* objet, Alo* cles) {
  std::vector<Symbole*> chemin;
  if (consp(cles)) {
    for (Alo* c = cles; c; c = cdr(c)) chemin.push_back(verif_symbole("Gget_prop_l", car(c)));
  } else if (cles) {
    chemin.push_back(verif_symbole("Gget_prop_l", cles));
  }
  bool ligue = false;
  if (objet) {
    Alo* classe = get_prop(objet, sym_classe());
    ligue =
        classe == sym_ligue() || (est_objet(classe) && get_prop(classe, sym_nom()) == sym_ligue());
  }
  Alo* courant = objet;
  for (Symbole* k : chemin) {
    if (!courant) return nullptr;
    if (!ligue && (k == sym_cid() || k == sym_region()))
      courant = calcul_code_ligue ? calcul_code_ligue(courant, k) : nullptr;
    else
      courant = get_prop(courant, k);
  }
  return courant;
}

Alo* TousLesNomProp(Alo* objet) {
  if (!objet) return nullptr;
  Objet* o = objet_de(objet, "TousLesNomProp");
  if (!o) return nullptr;
  std::vector<Alo*> cles;
  for (Propriete* p = o->premiere; p; p = p->suivant) cles.push_back(p->cle);
  return TListToListe(cles);
}

Objet* creer_objet() { return new Objet(); }

Objet* copyobjet(Alo* objet) {
  if (!est_objet(objet)) erreur_alo("copyobjet n'est pas un objet", objet);
  Objet* source = static_cast<Objet*>(objet);
  Objet* copie = creer_objet();
  Propriete* dern = nullptr;
  for (Propriete* p = source->premiere; p; p = p->suivant) {
    Alo* v = consp(p->valeur) ? copylist(p->valeur) : p->valeur;
    incr_compte(v);
    Propriete* q = new Propriete();
    q->cle = p->cle;
    q->valeur = v;
    if (dern)
      dern->suivant = q;
    else
      copie->premiere = q;
    dern = q;
  }
  return copie;
}

void copier_champs_affiches(Alo* source, Alo* destination) {
  if (!source || !destination) return;
  Objet* s = objet_de(source, "copier_champs_affiches");
  Objet* d = objet_de(destination, "copier_champs_affiches");
  if (!s || !d) return;
  Alo* classe = get_prop(s, sym_classe());
  Alo* champs = classe ? get_prop(classe, sym_champs_affiches()) : nullptr;
  for (Alo* c = consp(champs) ? champs : nullptr; c; c = cdr(c)) copier_prop(s, car(c), d);
}

void copier_les_proprietes(Alo* source, Alo* destination) {
  static const std::string contexte = "copier_les_proprietes";
  if (!source || !destination) return;
  Objet* s = objet_de(source, contexte);
  if (!s) erreur_alo(contexte + ", l'objet est vide", source);
  Objet* d = objet_ou_nul(destination);
  if (!d) {
    if (!est_symbole(destination) || static_cast<Symbole*>(destination)->valeur) return;
    d = creer_objet();
    setqq(destination, d);
  }
  if (s == d) return;
  for (Propriete* p = s->premiere; p; p = p->suivant) put_prop_modif(d, p->valeur, p->cle);
  std::vector<Symbole*> absentes;
  for (Propriete* p = d->premiere; p; p = p->suivant)
    if (!trouver(s, p->cle)) absentes.push_back(p->cle);
  for (Symbole* k : absentes) put_prop(d, nullptr, k);
}

void liberer_prop_liste(Alo* objet, Alo* cle) {
  Alo* l = get_prop(objet, cle);
  if (!consp(l)) return;
  del_prop_sans_liberer(objet, cle);
  // The property's hold goes; the cells then go unless something else holds them.
  decr_compte(l);
  liberer_cellules_rec(l);
}

// ---------------------------------------------------------------------------------------
// Display texts

namespace {
// The name of an object that has one.
const Alo* nom_objet(const Alo* v) {
  if (!est_objet(v)) return nullptr;
  Propriete* p = trouver(static_cast<const Objet*>(v), sym_nom());
  return p ? p->valeur : nullptr;
}
}  // namespace

std::string AloToTexte(const Alo* v) {
  if (!v) return std::string();
  if (const Alo* nom = nom_objet(v)) return AloToStr(nom);
  if (v->genre() == Genre::liste) return ListeToTexte(v);
  return AloToStr(v);
}

std::string ListeToTexte(const Alo* l) {
  if (!consp(l)) return l ? AloToTexte(l) : std::string("()");
  std::string r = "(";
  for (const Liste* c = static_cast<const Liste*>(l); c; c = c->suivant) {
    if (c != l) r += ' ';
    r += c->element ? AloToTexte(c->element) : std::string("()");
  }
  r += ')';
  return r;
}

std::string AloToStrOuZero(const Alo* v) { return v ? AloToStr(v) : std::string("0"); }

std::string AloToTexteCadre(const Alo* v, int largeur) {
  std::string t;
  bool a_gauche = true;
  if (!v) {
    t.clear();
  } else if (const Alo* nom = nom_objet(v)) {
    t = AloToStr(nom);
  } else {
    t = AloToStr(v);
    a_gauche = v->genre() == Genre::chaine;
  }
  if (alphabet_latin() && largeur > 0 && t.size() <= static_cast<size_t>(largeur)) {
    std::string blancs(static_cast<size_t>(largeur) - t.size(), ' ');
    t = a_gauche ? t + blancs : blancs + t;
  }
  return t;
}

std::string objet_texte_opt(const std::string& options, const Alo* v) {
  std::string t = AloToStrOpt(options, v);
  std::string r;
  r.reserve(t.size());
  for (char c : t) {
    r += c;
    if (c == '\'') r += '\'';
  }
  return r;
}

}  // namespace valdore
