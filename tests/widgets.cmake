# The Qt widgets' suite: the Designer plugin must be built for QUiLoader to
# find it, and two programs check the order of destruction at exit.
add_dependencies(widget_tests kvt_designer)
target_compile_definitions(widget_tests PRIVATE KVT_DESIGNER_PLUGIN_DIR="${KVT_PLUGIN_BUILD_DIR}/designer"
                           KVT_TEST_FORMS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/widgets")

add_executable(widgets_exit_order ${CMAKE_CURRENT_SOURCE_DIR}/widgets/exit/exit_order.cpp)
target_link_libraries(widgets_exit_order PRIVATE kvt_widgets Qt6::Widgets)
foreach(order widgets-first application-first)
  add_test(NAME widgets.exit.${order} COMMAND widgets_exit_order ${order})
  set_tests_properties(widgets.exit.${order} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
                       PASS_REGULAR_EXPRESSION "clean exit")
endforeach()

# The widgets on a screen of device pixel ratio 2.
add_test(NAME widgets.hidpi COMMAND widget_tests --gtest_filter=HiDpi.*)
set_tests_properties(widgets.hidpi PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2"
                     FAIL_REGULAR_EXPRESSION "SKIPPED")

# What the widgets leave in the backing store, at a whole and a fractional ratio.
foreach(factor 2 1.5)
  add_test(NAME widgets.backing_store_${factor} COMMAND widget_tests --gtest_filter=WidgetBackingStore.*)
  set_tests_properties(widgets.backing_store_${factor} PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${factor}")
endforeach()

# The widgets at fractional device pixel ratios.
foreach(factor 1.25 1.5 1.75)
  add_test(NAME widgets.hidpi_${factor} COMMAND widget_tests --gtest_filter=FractionalHiDpi.*)
  set_tests_properties(widgets.hidpi_${factor} PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${factor}"
                       FAIL_REGULAR_EXPRESSION "SKIPPED")
endforeach()

# Scale factors that give rectangles with edges at INT_MAX and a ratio of 0
# or NaN; and once at 1.
foreach(factor 1 0 nan 1e-300)
  add_test(NAME widgets.scale_factor_${factor} COMMAND widget_tests --gtest_filter=OddScale.*)
  set_tests_properties(widgets.scale_factor_${factor} PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${factor}")
endforeach()

# The accessibility tests once more where a screen reader's bus listens, so
# that the events the widgets send are seen.
find_program(XVFB Xvfb)
find_program(DBUS_RUN_SESSION dbus-run-session)
find_program(AT_SPI_BUS_LAUNCHER at-spi-bus-launcher PATHS /usr/libexec /usr/lib/at-spi2-core)
if(XVFB AND DBUS_RUN_SESSION AND AT_SPI_BUS_LAUNCHER)
  add_test(NAME widgets.accessibility_events
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/widgets/accessibility_session.sh $<TARGET_FILE:widget_tests>
                   ${AT_SPI_BUS_LAUNCHER})
  set_tests_properties(widgets.accessibility_events PROPERTIES FAIL_REGULAR_EXPRESSION "SKIPPED" TIMEOUT 120)
else()
  message(STATUS "Accessibility events untested: needs Xvfb, dbus-run-session and at-spi-bus-launcher")
endif()

# The example program starts, shows its window and saves it.
if(EXISTS ${PROJECT_SOURCE_DIR}/examples/qt-app/CMakeLists.txt)
  add_test(NAME examples.qt-app COMMAND qt-app --screenshot ${CMAKE_CURRENT_BINARY_DIR}/qt-app.png)
  set_tests_properties(examples.qt-app PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()

# A shared build has one copy of the widget classes, the Designer plugin's
# included.
if(BUILD_SHARED_LIBS)
  target_compile_definitions(widget_tests PRIVATE KVT_SHARED_LIBRARIES)
endif()

# A form compiled by uic, as a program built against the widgets would.
qt_wrap_ui(KVT_TEST_FORMS ${CMAKE_CURRENT_SOURCE_DIR}/widgets/ranges.ui)
# Forms compiled by uic, as a program built against the widgets would.
qt_wrap_ui(KVT_TEST_FORMS ${CMAKE_CURRENT_SOURCE_DIR}/widgets/colsel_form.ui ${CMAKE_CURRENT_SOURCE_DIR}/widgets/ranges.ui)
target_sources(widget_tests PRIVATE ${KVT_TEST_FORMS})
target_include_directories(widget_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
