# nw_library(<target> [PUBLIC <deps>...] [PRIVATE <deps>...])
# One static library per source folder, built from every .cpp in it. Headers are
# included by their path from the repository root ("platform/core/Entity.h").
function(nw_library target)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    set_property(GLOBAL APPEND PROPERTY NW_LIBRARIES ${target})
endfunction()

# nw_test(<target> <dir> <libs>...): one GoogleTest program per tested folder.
function(nw_test target dir)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARGN} nw_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Drawing tests need an OpenGL context; they carry their own label.
    set(label unit)
    if(target STREQUAL "test_platform_gfx")
        set(label gfx)
    endif()
    set(environment "")
    if(target STREQUAL "test_platform_gfx" OR target STREQUAL "test_platform_window")
        set(environment "${NW_WINDOW_TEST_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${target} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS ${label} ENVIRONMENT "${environment}")
endfunction()

# nw_subdirectories(<dir>...): adds each listed folder; a listed folder without a
# CMakeLists.txt stops the configuration, so a missing folder is never skipped unnoticed.
function(nw_subdirectories)
    foreach(dir ${ARGN})
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt lists the folder "
                                "\"${dir}\", which has no CMakeLists.txt")
        endif()
        add_subdirectory(${dir})
    endforeach()
endfunction()
