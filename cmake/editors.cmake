# The editor files of the settings language, made by tolvane_editor_files from the language's
# rows: a Vim syntax file with the detection of .t00 texts, a TextMate grammar, the folder of a
# VS Code extension that holds it and starts `tolvane --lsp`, and on Linux the bash completion
# of the command line, made from the usage text as well. Installed under share/tolvane/editors
# (the completion where bash-completion looks for it); on Windows into editors\ beside the
# programs. The Windows build runs the generator under wine.
add_executable(tolvane_editor_files tools/editors/make_editor_files.cpp
                                    tools/editors/editor_files.cpp)
target_link_libraries(tolvane_editor_files PRIVATE tolvane_driver)

set(TOLVANE_EDITORS ${CMAKE_BINARY_DIR}/editors)
file(MAKE_DIRECTORY ${TOLVANE_EDITORS})
set(editor_outputs ${TOLVANE_EDITORS}/vim/syntax/tolvane.vim ${TOLVANE_EDITORS}/vim/ftdetect/tolvane.vim
                   ${TOLVANE_EDITORS}/tolvane.tmLanguage.json)
set(editor_usage)
set(editor_usage_command)
if(NOT WIN32)
  list(APPEND editor_outputs ${TOLVANE_EDITORS}/bash-completion/tolvane)
  set(editor_usage ${TOLVANE_EDITORS}/usage.txt)
  set(editor_usage_command COMMAND sh -c "\"$1\" --help >\"$2\"" sh $<TARGET_FILE:tolvane> ${editor_usage})
endif()
add_custom_command(OUTPUT ${editor_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory vim/syntax vim/ftdetect bash-completion
  ${editor_usage_command}
  COMMAND tolvane_editor_files . ${editor_usage}
  WORKING_DIRECTORY ${TOLVANE_EDITORS}
  DEPENDS tolvane_editor_files tolvane
  COMMENT "Making the editor files of the settings language"
  VERBATIM)

# The VS Code extension: its committed sources (package.json and package-lock.json name what
# npm installs; .ci/run packages it as a .vsix) and the grammar made above. Its version is the
# program's.
set(vscode_sources ${CMAKE_CURRENT_SOURCE_DIR}/tools/editors/vscode)
file(READ ${vscode_sources}/package.json vscode_package)
if(NOT vscode_package MATCHES "\"version\": \"${PROJECT_VERSION}(\\.0)?\"")
  message(FATAL_ERROR "tools/editors/vscode/package.json does not give the version ${PROJECT_VERSION}")
endif()
set(vscode_files package.json extension.js language-configuration.json README.md)
set(vscode_outputs ${TOLVANE_EDITORS}/vscode/syntaxes/tolvane.tmLanguage.json ${TOLVANE_EDITORS}/vscode/LICENSE)
set(vscode_copies)
foreach(file IN LISTS vscode_files)
  list(APPEND vscode_outputs ${TOLVANE_EDITORS}/vscode/${file})
  list(APPEND vscode_copies COMMAND ${CMAKE_COMMAND} -E copy ${vscode_sources}/${file}
                            ${TOLVANE_EDITORS}/vscode/${file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vscode_sources}/${file})
endforeach()
add_custom_command(OUTPUT ${vscode_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TOLVANE_EDITORS}/vscode/syntaxes
  ${vscode_copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE ${TOLVANE_EDITORS}/vscode/LICENSE
  COMMAND ${CMAKE_COMMAND} -E copy ${TOLVANE_EDITORS}/tolvane.tmLanguage.json
          ${TOLVANE_EDITORS}/vscode/syntaxes/tolvane.tmLanguage.json
  DEPENDS ${TOLVANE_EDITORS}/tolvane.tmLanguage.json
  VERBATIM)
add_custom_target(editor_files ALL DEPENDS ${editor_outputs} ${vscode_outputs})

if(WIN32)
  set(editors_destination editors)
else()
  set(editors_destination ${CMAKE_INSTALL_DATADIR}/tolvane/editors)
  install(FILES ${TOLVANE_EDITORS}/bash-completion/tolvane
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()
install(FILES ${TOLVANE_EDITORS}/vim/syntax/tolvane.vim DESTINATION ${editors_destination}/vim/syntax)
install(FILES ${TOLVANE_EDITORS}/vim/ftdetect/tolvane.vim DESTINATION ${editors_destination}/vim/ftdetect)
install(FILES ${TOLVANE_EDITORS}/tolvane.tmLanguage.json DESTINATION ${editors_destination})
# The extension folder without what only its packaging needs (the .vsix holds those).
install(DIRECTORY ${TOLVANE_EDITORS}/vscode DESTINATION ${editors_destination}
        PATTERN LICENSE EXCLUDE PATTERN README.md EXCLUDE)

if(TOLVANE_TESTS AND NOT WIN32)
  # The editor files run in bash and Vim; the language server in Neovim and Emacs.
  target_sources(tolvane_tests PRIVATE tools/editors/editor_files_test.cpp
                                       tools/editors/editor_files.cpp
                                       tools/editors/language_server_editors_test.cpp)
  target_compile_definitions(tolvane_tests PRIVATE TOLVANE_EDITORS="${TOLVANE_EDITORS}"
    TOLVANE_EDITOR_TESTS="${CMAKE_CURRENT_SOURCE_DIR}/tools/editors/test")
  add_dependencies(tolvane_tests editor_files)
endif()

# What the example's build installs holds the editor files too, as it holds the reference page.
if(TARGET run_example)
  add_dependencies(run_example editor_files)
endif()
