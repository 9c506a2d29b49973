#include "dbcm_attribute.h"

#include <memory>
#include <string>

#include "dbcm_debug.h"
#include "diagpost.h"

DBCM_ATTRIBUTE* DBCM_ATTRIBUTE::create_custom_attribute(const BCM_SYMBOL& name, std::size_t settings,
                                                        std::size_t bits) {
    return new DBCM_ATTRIBUTE(name, CUSTOM, settings, bits);
}

DBCM_ATTRIBUTE* DBCM_ATTRIBUTE::create_direct_attribute(const BCM_SYMBOL& name, std::size_t size) {
    return new DBCM_ATTRIBUTE(name, DIRECT, size);
}

DBCM_ATTRIBUTE::DBCM_ATTRIBUTE(const BCM_SYMBOL& name, const BCM_SYMBOL& type, std::size_t rows, std::size_t columns)
    : m_name(name), m_type(type) {
    VX_ASSERT(type == CUSTOM);
    m_bit_table = new VSYM_TABLE(rows, columns);
}

DBCM_ATTRIBUTE::DBCM_ATTRIBUTE(const BCM_SYMBOL& name, const BCM_SYMBOL& type, std::size_t size)
    : m_name(name), m_type(type), m_size(static_cast<unsigned>(size)) {
    VX_ASSERT(type == DIRECT);
}

DBCM_ATTRIBUTE::DBCM_ATTRIBUTE(const DBCM_ATTRIBUTE* other)
    : m_name(other->m_name), m_type(other->m_type), m_size(other->m_size),
      m_bit_table(other->m_bit_table ? new VSYM_TABLE(*other->m_bit_table) : nullptr) {}

DBCM_ATTRIBUTE::~DBCM_ATTRIBUTE() { delete m_bit_table; }

bool DBCM_ATTRIBUTE::add_setting(const BCM_SYMBOL& setting) {
    if (!m_bit_table) return false;
    m_bit_table->add_row(setting);
    return true;
}

bool DBCM_ATTRIBUTE::setting_exists(const BCM_SYMBOL& setting) const {
    return m_bit_table && m_bit_table->row_exists(setting);
}

bool DBCM_ATTRIBUTE::set_bit(const BCM_SYMBOL& setting, const BCM_SYMBOL& bit, const BCM_SYMBOL& value) {
    if (!m_bit_table) return false;
    m_bit_table->set(setting, bit, value);
    return true;
}

BCM_SYMBOL DBCM_ATTRIBUTE::get_data(const BCM_SYMBOL& setting, const BCM_SYMBOL& bit) const {
    if (!m_bit_table) return BCM_SYMBOL();
    VX_ASSERT(m_bit_table->row_exists(setting));
    VX_ASSERT(m_bit_table->col_exists(bit));
    return m_bit_table->at(setting, bit);
}

std::size_t DBCM_ATTRIBUTE::num_settings() const { return m_bit_table ? m_bit_table->num_rows() : 0; }
std::size_t DBCM_ATTRIBUTE::num_bits() const { return m_bit_table ? m_bit_table->num_cols() : 0; }
VSYM DBCM_ATTRIBUTE::get_bit(std::size_t position) const { return m_bit_table ? m_bit_table->col(position) : VSYM(); }

VTL::ABSTRACT_ITERATOR<VSYM>* DBCM_ATTRIBUTE::get_setting_iterator() const {
    if (!m_bit_table) return new VTL::STL_CONTAINER_ITERATOR<VSYM>({});
    return m_bit_table->get_row_iterator();
}

VTL::ABSTRACT_ITERATOR<VSYM>* DBCM_ATTRIBUTE::get_bit_iterator() const {
    if (!m_bit_table) return new VTL::STL_CONTAINER_ITERATOR<VSYM>({});
    return m_bit_table->get_col_iterator();
}

// One debug line per printed line, the line feed kept, so that the dump
// reads as one block on the debug channel.
void DBCM_ATTRIBUTE::debug_dump() const {
    auto line = [](const std::string& text) { dbcm_debug_printf("%s\n", text.c_str()); };
    line(std::string("Name: ") + m_name.cname() + "    Type: " + m_type.cname() + "    Size: " +
         std::to_string(static_cast<int>(m_size)) + "    Impl: " + (m_bit_table ? m_bit_table->get_impl_type() : ""));
    std::unique_ptr<VTL::ABSTRACT_ITERATOR<VSYM>> rows(get_setting_iterator());
    std::unique_ptr<VTL::ABSTRACT_ITERATOR<VSYM>> cols(get_bit_iterator());
    line("Rows:");
    for (rows->first(); !rows->is_done(); rows->next()) line(std::string("    - ") + rows->current_item().cname());
    line("Columns:");
    for (cols->first(); !cols->is_done(); cols->next()) line(std::string("    - ") + cols->current_item().cname());
    line("Data:");
    for (std::size_t r = 0; m_bit_table && r < m_bit_table->num_rows(); ++r) {
        std::string cells = "    ";
        for (std::size_t c = 0; c < m_bit_table->num_cols(); ++c) cells += std::string(m_bit_table->at(r, c).cname()) + "\t";
        line(cells);
    }
}
