# Builds the page into OUT_DIR: installs its packages first when node_modules is missing or
# older than the lock file. The files in REPORT_FONTS ("|"-separated) go into OUT_DIR/fonts.
set(lock ${WEB_DIR}/package-lock.json)
set(installed ${WEB_DIR}/node_modules/.package-lock.json)
set(need_install FALSE)
if(NOT EXISTS ${installed})
  set(need_install TRUE)
elseif(${lock} IS_NEWER_THAN ${installed})
  set(need_install TRUE)
endif()
if(need_install)
  message(STATUS "[web] npm ci")
  execute_process(COMMAND ${NPM} ci --no-audit --no-fund WORKING_DIRECTORY ${WEB_DIR} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${WEB_DIR}")
  endif()
endif()
# The page imports the command contract's generated module from this build tree.
set(ENV{CORVANTA_CONTRACT} ${CONTRACT_MODULE})
execute_process(
  COMMAND ${WEB_DIR}/node_modules/.bin/vite build --outDir ${OUT_DIR} --emptyOutDir --logLevel warn
  WORKING_DIRECTORY ${WEB_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vite build failed in ${WEB_DIR}")
endif()
string(REPLACE "|" ";" report_fonts "${REPORT_FONTS}")
file(COPY ${report_fonts} DESTINATION ${OUT_DIR}/fonts)
