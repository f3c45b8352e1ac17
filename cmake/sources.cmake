# The source files of each part of the program, listed by hand so that a
# renamed or lost file stops the build instead of dropping out of it. Paths
# are relative to the project root; the desktop build (CMakeLists.txt) and
# the web build (web/CMakeLists.txt) both take their lists from here.

set(GRAFELIO_EXPR_SOURCES
  expr/compiled_expression.cpp
  expr/compiled_tree.cpp
  expr/evaluator.cpp
  expr/expression_tree.cpp
  expr/grammar.cpp
  expr/natural_domain.cpp
  expr/number_text.cpp
  expr/typed_text.cpp)

set(GRAFELIO_DERIV_SOURCES
  deriv/derive.cpp
  deriv/simplify.cpp)

# The study without GiNaC (its symbolic work is asked for as bounded
# work), and the symbolic work on GiNaC.
set(GRAFELIO_STUDY_SOURCES
  study/bounded_exact.cpp
  study/bounded_symbolic.cpp
  study/exact_protocol.cpp
  study/exact_study.cpp
  study/range.cpp
  study/report.cpp
  study/roots.cpp
  study/sign_table.cpp
  study/study.cpp
  study/study_function.cpp
  study/symbolic_protocol.cpp)
set(GRAFELIO_SYMBOLIC_SOURCES
  study/critical_points.cpp
  study/limits.cpp
  study/period.cpp
  study/symbolic.cpp
  study/teacher_form.cpp)

# Exact forms of the study's numbers (PARI's integer relations, checked in
# CLN), on GiNaC; the browser's worker links them too, with PARI from
# scripts/web-pari.sh.
set(GRAFELIO_EXACT_SOURCES
  study/exact_form.cpp
  study/pari_relations.cpp)
# The exact work run apart (it registers itself, as the symbolic work does).
set(GRAFELIO_EXACT_WORK_SOURCES
  study/exact_values.cpp)

# Work run apart and stopped when its time is up: the registry of works,
# then the desktop's process and the browser's worker.
set(GRAFELIO_BOUNDED_SOURCES
  platform/bounded_work.cpp)
set(GRAFELIO_DESKTOP_BOUNDED_SOURCES
  platform/bounded_process.cpp)
set(GRAFELIO_WEB_BOUNDED_SOURCES
  platform/bounded_worker.cpp)

# The platform as every backend has it; each build adds its own backends.
set(GRAFELIO_PLATFORM_SOURCES
  platform/backend.cpp
  platform/console.cpp
  platform/cp437.cpp
  platform/graphics.cpp
  platform/key_map.cpp
  platform/keyboard.cpp
  platform/mouse_driver.cpp
  platform/platform.cpp
  platform/render.cpp
  platform/shown_screen.cpp
  platform/window_geometry.cpp)

set(GRAFELIO_DESKTOP_PLATFORM_SOURCES
  platform/headless_backend.cpp
  platform/whole_file.cpp
  platform/window_backend.cpp
  platform/window_system.cpp)

set(GRAFELIO_WEB_PLATFORM_SOURCES
  platform/web_backend.cpp)

# The model the screens share: the function and its view, the base
# settings, the cross-hair picture.
set(GRAFELIO_MODEL_SOURCES
  model/state.cpp)

# The screens on the model, each folder a layer of its own.
set(GRAFELIO_PLOT_SOURCES
  plot/plotter.cpp)
set(GRAFELIO_UI_SOURCES
  ui/menu.cpp
  ui/mouse.cpp)
set(GRAFELIO_ENTRY_SOURCES
  entry/function_entry.cpp
  entry/parameter_entry.cpp)

# The function-key tools, on the graph, the menus, the derivative and the
# study; the derive command shows F6's text too.
set(GRAFELIO_TOOLS_SOURCES
  tools/coordinates.cpp
  tools/cross_hair.cpp
  tools/derivative_display.cpp
  tools/integral.cpp
  tools/local_form.cpp
  tools/parameter_box.cpp
  tools/study_graph.cpp
  tools/study_screen.cpp
  tools/zoom.cpp)

# The interactive program: start-up and the main loop.
set(GRAFELIO_PROGRAM_SOURCES
  app/main_program.cpp
  app/startup.cpp)

# The command forms, desktop only.
set(GRAFELIO_COMMAND_SOURCES
  app/commands.cpp
  app/derive_command.cpp
  app/eval_command.cpp
  app/integrate_command.cpp
  app/plot_command.cpp
  app/script_command.cpp
  app/study_command.cpp
  app/window_command.cpp)
