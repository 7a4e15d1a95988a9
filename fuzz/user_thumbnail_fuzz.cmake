# Built from the thumbnail maker's source alone, so that the target does not
# pull in the storage and the engines that it never calls.
kestro_add_fuzz(user_thumbnail_fuzz LIBS Qt6::Gui)
foreach(_target user_thumbnail_fuzz_replay user_thumbnail_fuzz)
    if(TARGET ${_target})
        target_sources(${_target} PRIVATE ${PROJECT_SOURCE_DIR}/src/engine/src/impl/user_thumbnail_maker.cpp)
        target_include_directories(${_target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    endif()
endforeach()
