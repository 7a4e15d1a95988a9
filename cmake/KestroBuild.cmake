# Shared build settings and the helpers every module, test, benchmark and fuzz
# target is declared with.

find_program(KESTRO_CCACHE ccache)
if(KESTRO_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${KESTRO_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${KESTRO_CCACHE})
endif()

# Unity batches: eight sources of a target compiled as one translation unit cut
# the clean build by more than half (each unit parses the module's headers and
# instantiates their templates again). Test executables take batches of
# sixteen (kestro_add_test_module). There is no precompiled header: gcc reads
# the whole file into every unit that uses it, and a shared one of the common
# Qt headers cost more CPU (a sixth of the clean build, most of it system
# time) than parsing those headers once per batch. The sanitizer build turns it off, so
# that a missing include still shows somewhere.
option(KESTRO_UNITY "Compile each target in unity batches" ON)
if(KESTRO_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
    # GCC warns about a class in an anonymous namespace that a type of an
    # included file derives from; in a unity batch every source is an included
    # file, so each test fixture in an anonymous namespace would warn.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-subobject-linkage)
    endif()
endif()

# Line tables are all the crash reports' stack walk needs; full debug
# information costs a fifth of the compile time.
option(KESTRO_FULL_DEBUG_INFO "Full debug information (-g) instead of line tables (-g1)" OFF)
if(NOT KESTRO_FULL_DEBUG_INFO)
    foreach(_lang C CXX)
        string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${_lang}_FLAGS_RELWITHDEBINFO "${CMAKE_${_lang}_FLAGS_RELWITHDEBINFO}")
    endforeach()
endif()

# gold links the many test, bench and fuzz executables several times faster
# than the default linker, which dominates a rebuild after a small change.
# Sanitizer builds keep the default linker (gold warns on their runtime's
# symbols).
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=gold" KESTRO_HAS_GOLD)
if(KESTRO_HAS_GOLD AND NOT KESTRO_SANITIZE)
    add_link_options(-fuse-ld=gold)
endif()

# Test code (the test executables and their support library) is compiled
# with -Og rather than the build type's -O2: it is mostly GoogleTest's and the
# fixtures' templates, which -O2 spends 40% more CPU on, and the code under
# test is the libraries', which stay as the build type says. -Og also beats
# -O1 and -O0 on compile time and object size. Empty keeps the build type's
# optimisation for the tests too.
set(KESTRO_TEST_OPTIMIZATION "-Og" CACHE STRING "Optimisation of the test code in optimised builds (empty: the build type's)")
set(KESTRO_TEST_COMPILE_OPTIONS)
if(KESTRO_TEST_OPTIMIZATION)
    list(APPEND KESTRO_TEST_COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:${KESTRO_TEST_OPTIMIZATION}>")
endif()
# Nor does optimised test code carry line tables, which cost its largest units
# a third of their CPU: a failure names its file and line anyway, and the
# code under test keeps them. Sanitizer builds and full debug information
# keep them for the test code too.
if(NOT KESTRO_SANITIZE AND NOT KESTRO_FULL_DEBUG_INFO)
    list(APPEND KESTRO_TEST_COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-g0>")
endif()

add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual)
if(KESTRO_WERROR)
    add_compile_options(-Werror)
endif()
# The logger needs file, line and function in every build type.
add_compile_definitions(QT_MESSAGELOGCONTEXT)

if(KESTRO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "KESTRO_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(KESTRO_SANITIZE)
    set(_known address undefined)
    string(REPLACE "," ";" _wanted "${KESTRO_SANITIZE}")
    foreach(_s IN LISTS _wanted)
        if(NOT _s IN_LIST _known)
            message(FATAL_ERROR "KESTRO_SANITIZE: unknown sanitizer '${_s}' (use address,undefined)")
        endif()
    endforeach()
    add_compile_options(-fsanitize=${KESTRO_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=${KESTRO_SANITIZE})
endif()

# Every header compiled on its own: one translation unit per header that
# includes only it, with its module's include paths and definitions, no
# unity batch. A header that compiles only thanks to what a unity batch
# brought in fails here. Slow, so outside the default build: target
# check_headers (scripts/check_headers.sh).
option(KESTRO_HEADER_CHECK "Add the target check_headers that compiles every header of src/ on its own" OFF)
if(KESTRO_HEADER_CHECK AND NOT TARGET check_headers)
    add_custom_target(check_headers)
endif()

# kestro_add_header_check(<module target> <module sources>)
function(kestro_add_header_check name sources)
    if(NOT KESTRO_HEADER_CHECK)
        return()
    endif()
    set(_headers ${sources})
    list(FILTER _headers INCLUDE REGEX "\\.h$")
    if(NOT _headers)
        return()
    endif()
    set(_units)
    foreach(_header IN LISTS _headers)
        file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR}/src ${_header})
        string(REGEX REPLACE "\\.h$" ".cpp" _unit_name ${_relative})
        set(_unit ${CMAKE_BINARY_DIR}/header_check/${_unit_name})
        # Written only when it changes, so that a new configure rebuilds nothing.
        file(CONFIGURE OUTPUT ${_unit} CONTENT "#include \"${_relative}\"\n")
        list(APPEND _units ${_unit})
    endforeach()
    add_library(${name}_header_check OBJECT EXCLUDE_FROM_ALL ${_units})
    set_target_properties(${name}_header_check PROPERTIES
        UNITY_BUILD OFF AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    target_include_directories(${name}_header_check PRIVATE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name}_header_check PRIVATE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    # Only the outside libraries, for their include paths: linking the
    # project's own modules would build them first.
    target_link_libraries(${name}_header_check PRIVATE $<TARGET_PROPERTY:${name},KESTRO_OUTSIDE_LIBS>)
    add_dependencies(check_headers ${name}_header_check)
endfunction()

# kestro_collect_outside_libs(<module target> [libs...])
# Records on the module the outside libraries it uses, its modules' included.
function(kestro_collect_outside_libs name)
    set(_outside)
    foreach(_lib IN LISTS ARGN)
        if(TARGET ${_lib})
            get_target_property(_is_module ${_lib} KESTRO_MODULE)
            if(_is_module)
                get_target_property(_libs ${_lib} KESTRO_OUTSIDE_LIBS)
                if(_libs)
                    list(APPEND _outside ${_libs})
                endif()
                continue()
            endif()
        endif()
        list(APPEND _outside ${_lib})
    endforeach()
    list(REMOVE_DUPLICATES _outside)
    set_target_properties(${name} PROPERTIES KESTRO_MODULE TRUE KESTRO_OUTSIDE_LIBS "${_outside}")
endfunction()

# kestro_moc_only_if_needed(<target>)
# Turns AUTOMOC off for a target none of whose files declares a class for moc.
# Such a target would still pay moc's scan of its sources and a compiler run
# of an empty unit, a second or more of CPU each; most
# test executables and several modules are such targets. The files read are
# those AUTOMOC reads: the target's sources and the headers beside them that
# share their base name.
function(kestro_moc_only_if_needed target)
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_dir ${target} SOURCE_DIR)
    set(_files)
    foreach(_source IN LISTS _sources)
        if(NOT IS_ABSOLUTE ${_source})
            set(_source ${_dir}/${_source})
        endif()
        list(APPEND _files ${_source})
        if(_source MATCHES "\\.(cpp|cxx|cc)$")
            string(REGEX REPLACE "\\.[a-z]+$" "" _base ${_source})
            list(APPEND _files ${_base}.h ${_base}_p.h ${_base}.hpp)
        endif()
    endforeach()
    foreach(_file IN LISTS _files)
        if(_file MATCHES "\\.(h|hpp|cpp|cxx|cc)$" AND EXISTS ${_file})
            file(STRINGS ${_file} _declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
            if(_declares)
                return()
            endif()
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# kestro_add_module(<name> [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [RESOURCES ...]
#                   [SOURCES ...] [EXCLUDE ...])
# A static library of every .cpp and .h below the calling directory, except
# its resources/ and any folder below it that holds a CMakeLists.txt of its
# own (a nested module). Headers are included by their path under the
# project's src/ directory, e.g. "qtaux/qtaux_core/serialization/arg_list.h".
# A directory that holds two libraries names the files of one in SOURCES and
# leaves them out of the other's glob with EXCLUDE (paths relative to the
# calling directory).
function(kestro_add_module name)
    cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS;RESOURCES;SOURCES;EXCLUDE" ${ARGN})
    if(ARG_SOURCES)
        list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE _sources)
    else()
        file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
        file(GLOB_RECURSE _nested_lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
            ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
        set(_skipped_folders resources)
        foreach(_list IN LISTS _nested_lists)
            get_filename_component(_folder ${_list} DIRECTORY)
            list(APPEND _skipped_folders ${_folder})
        endforeach()
        set(_kept)
        foreach(_source IN LISTS _sources)
            file(RELATIVE_PATH _relative ${CMAKE_CURRENT_SOURCE_DIR} ${_source})
            set(_skip FALSE)
            foreach(_folder IN LISTS _skipped_folders)
                string(FIND "${_relative}" "${_folder}/" _at)
                if(_at EQUAL 0)
                    set(_skip TRUE)
                endif()
            endforeach()
            if(NOT _skip)
                list(APPEND _kept ${_source})
            endif()
        endforeach()
        set(_sources ${_kept})
    endif()
    if(ARG_EXCLUDE)
        list(TRANSFORM ARG_EXCLUDE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE _excluded)
        list(REMOVE_ITEM _sources ${_excluded})
    endif()
    if(NOT _sources)
        # A module whose sources are not written yet still links.
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "")
        set(_sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    endif()
    add_library(${name} STATIC ${_sources} ${ARG_RESOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    kestro_moc_only_if_needed(${name})
    kestro_collect_outside_libs(${name} ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
    kestro_add_header_check(${name} "${_sources}")
endfunction()

# kestro_add_test_module(<name> LIBS ...)
# One GoogleTest executable of every *_test.cpp below the calling directory,
# run with the shared main that keeps a QCoreApplication alive.
function(kestro_add_test_module name)
    cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(NOT _sources)
        return()
    endif()
    add_executable(${name} ${_sources} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} kestro_test_support)
    target_compile_options(${name} PRIVATE ${KESTRO_TEST_COMPILE_OPTIONS})
    kestro_moc_only_if_needed(${name})
    # A test executable's files share most of what they include and
    # instantiate (the messages, the fixtures, gtest's templates), which each
    # batch parses and compiles again: the protocol tests' 32 files cost 40%
    # less CPU as one batch than as four. Sixteen keeps most of that while a
    # change to one test file does not recompile the whole executable.
    set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300)
endfunction()

# kestro_add_bench(<name> LIBS ...): a Google Benchmark executable of <name>.cpp.
function(kestro_add_bench name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    # No benchmark declares a QObject class; moc's scan and its empty unit
    # cost a compiler run each.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# kestro_add_fuzz(<name> LIBS ...)
# <name>.cpp defines LLVMFuzzerTestOneInput. With KESTRO_FUZZ it becomes a
# libFuzzer binary; always it is also linked with a replay main and run by
# ctest over corpus/<name>, so the seeds stay green in every build.
function(kestro_add_fuzz name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    set(_src ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    add_executable(${name}_replay ${_src})
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS} kestro_fuzz_replay_main)
    # No fuzz target declares a QObject class; moc's scan and its empty unit
    # cost a compiler run each.
    set_target_properties(${name}_replay PROPERTIES AUTOMOC OFF)
    add_test(NAME ${name}_corpus_replay
        COMMAND ${name}_replay ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    if(KESTRO_FUZZ)
        add_executable(${name} ${_src})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    endif()
endfunction()

# kestro_forbid_link(<target> <library>...)
# Fails the configure step when <target> reaches one of the libraries through
# its link libraries, directly or through any library it links, so that a
# library kept apart from another (the engine from SQLite) stays apart. Checked
# once every directory has declared its targets.
function(kestro_forbid_link target)
    string(JOIN " " _args ${target} ${ARGN})
    cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL kestro_check_forbidden_links ${_args})")
endfunction()

function(kestro_check_forbidden_links target)
    set(_pending ${target})
    set(_seen "")
    while(_pending)
        list(POP_FRONT _pending _current)
        if(_current IN_LIST _seen)
            continue()
        endif()
        list(APPEND _seen ${_current})
        if(NOT _current STREQUAL target AND _current IN_LIST ARGN)
            message(FATAL_ERROR "${target} must not link ${_current}, directly or through its libraries")
        endif()
        if(NOT TARGET ${_current})
            continue()
        endif()
        get_target_property(_links ${_current} INTERFACE_LINK_LIBRARIES)
        if(_current STREQUAL target)
            get_target_property(_links ${_current} LINK_LIBRARIES)
        endif()
        foreach(_link IN LISTS _links)
            # A static library's private libraries arrive as $<LINK_ONLY:...>.
            string(REGEX REPLACE "^\\$<LINK_ONLY:([^>]+)>$" "\\1" _link "${_link}")
            if(_link AND NOT _link MATCHES "^\\$<")
                list(APPEND _pending ${_link})
            endif()
        endforeach()
    endwhile()
endfunction()
