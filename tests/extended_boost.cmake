# The extended type's test against Boost.Multiprecision 1.81 (header only), for any CPU: from
# tests/CMakeLists.txt, and from a cross build of the frame core, to run under qemu. Debian 12's
# default Boost is 1.74, whose extended type is not a correct reference; 1.81 is libboost1.81-dev
# (tools/install-deps --test), which a test build requires.
find_package(Boost 1.81.0 EXACT CONFIG)
if(NOT Boost_FOUND)
  message(FATAL_ERROR "The tests need Boost 1.81's headers (libboost1.81-dev; tools/install-deps --test "
                      "installs it), or -DKRIVON_TESTS=OFF. Boost_DIR may name its CMake folder.")
endif()
add_executable(krivon_extended_boost_tests ${CMAKE_CURRENT_LIST_DIR}/extended_boost_test.cpp ${CMAKE_CURRENT_LIST_DIR}/extended_cases.cpp)
target_include_directories(krivon_extended_boost_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(krivon_extended_boost_tests PRIVATE krivon_extended Boost::headers krivon_warnings GTest::gtest_main)
