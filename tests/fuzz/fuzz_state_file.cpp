// Fuzz target of the files an auxiliary station reads from the main computer's folder: any
// bytes as the state file "etat_competition.txt" are read and applied to an open
// competition (the reload hooks only record), and the same bytes as the header line of a
// competition file are read as the home page reads it. Nothing may crash or hang, and every
// value the input made is freed.
#include "competition/current_competition.h"
#include "competition/station_state.h"
#include "dictionary/data_dictionary.h"
#include "fuzz_balance.h"
#include "lang/interpreter.h"
#include "lang/objects.h"
#include "shell/home_page.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace valdore;

namespace {

std::string dossier;
int rechargements = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  initialiser_fuzz(argc, argv);
  init_primitives();
  init_symboles();
  dictionnaire_integre(SorteCompetition::par_equipes)->installer();
  Alo* compe = creer_objet();
  put_prop(compe, StrToSym("par_equipes"), StrToSym("type_compe"));
  rendre_permanent(compe);
  setqq(StrToSym("ma_competition"), compe);
  Alo* formule = creer_objet();
  rendre_permanent(formule);
  setqq(StrToSym("ma_formule"), formule);
  // The properties a reading sets, present from the start as in a running program.
  put_prop(compe, IntToEnt(0), StrToSym("NoDerModif"));
  put_prop(formule, IntToEnt(0), StrToSym("NoDerModif"));
  put_prop(formule, StrToSym("debut"), StrToSym("etat"));
  put_prop(formule, StrToSym("debut"), StrToSym("etatTour"));
  put_prop(formule, IntToEnt(0), StrToSym("nutour"));
  // The classes' descriptions, which hold their change numbers, exist in a running program.
  for (const char* c : {"tireur", "equipe", "arbitre", "club", "ligue", "nation"})
    fixer_no_der_modif(c, 0);
  fixer_competition_ouverte(true);
  fixer_mode_auxiliaire(true);
  SuiviAuxiliaire& s = suivi_auxiliaire();
  s.recharger_competition = [] { return ++rechargements % 2 == 0; };
  s.recharger_table = [](const std::string&) { return ++rechargements % 3 != 0; };
  s.progression_poules = [](const std::string& t) {
    rechargements += static_cast<int>(t.size() & 1);
  };
  dossier = "/tmp/fuzz_state_file_" + std::to_string(getpid());
  std::string commande = "mkdir -p " + dossier;
  if (std::system(commande.c_str()) != 0) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    BilanFuzz bilan;
    for (const char* nom : {"/etat_competition.txt", "/competition.vdw"}) {
      std::FILE* out = std::fopen((dossier + nom).c_str(), "wb");
      if (!out) return 0;
      std::fwrite(data, 1, size, out);
      std::fclose(out);
    }
    const LectureEtat r = lire_etat_pour_aux(dossier);
    if (r.lue && (r.etat.empty() || r.etat_tour.empty())) std::abort();
    EntreeCompetition e;
    lire_entete_competition(dossier + "/competition.vdw", e);
    if (e.cle_date != 0 && (e.cle_date < 19000101 || e.cle_date > 29991231)) std::abort();
  }
  return 0;
}
