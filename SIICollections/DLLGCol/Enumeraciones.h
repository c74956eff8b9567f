// Enumeraciones de la librería de tipos de VxSIIGCol, en su orden y con sus valores (enteros de
// 32 bits). Cada una es a la vez un enum de C++ y una tabla de nombres y valores; las dos salen de
// la misma lista. Sólo cabecera: el programa la usa sin enlazar la librería.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace VxSIIGCol {

// One table row: the member's name exactly as spelled in the enum, including accented letters such
// as in ES_ESPAÑA, and its 32-bit value.
struct MiembroEnumeracion {
  // Views a string literal made by the # operator, so it stays valid for the whole program.
  std::string_view nombre;
  // Equals the matching enum member. Two rows may share a value, so a value does not always map
  // back to a single name.
  int32_t valor;
};

// An enumeration's name and its rows, in declaration order, which is not always value order.
struct Enumeracion {
  std::string_view nombre;
  // Spans a static inline constexpr array, so the view stays valid for the whole program and can
  // be read at compile time.
  std::span<const MiembroEnumeracion> miembros;
};

// Dos pares de miembros comparten valor (N1_Artículo_7 y N1_Artículo_9); TEmitidoporTerceros y
// TFacturaSimplificada dan a Si el 0 y a no el 1, al revés que TSioNo.

#define VXSII_ENUM_TiposDeRegimenImpositivo(X) \
  X(RegIVA, 1) \
  X(RegIGIC, 2) \
  X(RegIVAFORAL, 3)

// The values are 0, 1, 4, 5 and 6; no member has 2 or 3. EscribirCabecera writes "A" followed by
// the value, so A4_Modificación_Factura_Regimen_de_Viajeros becomes "A4".
#define VXSII_ENUM_TComunicacion(X) \
  X(A0_Alta_de_facturas_registro, 0) \
  X(A1_Modificacion_de_facturas_registros, 1) \
  X(A4_Modificación_Factura_Regimen_de_Viajeros, 4) \
  X(A5_Alta_de_las_devoluciones_del_IVA_de_viajeros, 5) \
  X(A6_Modificacion_de_las_devoluciones_del_IVA_de_viajeros, 6)

// VAT types run from 1 to 12, and each IGIC counterpart is the same value plus 30: F1_Factura is 1
// and F1_IGIC_Factura is 31, and LC_Aduanas_Liquidacion_complementaria is 12 while its IGIC form
// is 42. The last two rows, 24 and 25, come after 42, so the table is not sorted by value.
#define VXSII_ENUM_TFactura(X) \
  X(F1_Factura, 1) \
  X(F2_Factura_Simplificada_ticket, 2) \
  X(R1_Factura_Rectificativa_Art_80_1, 3) \
  X(R2_Factura_Rectificativa_Art_80_3, 4) \
  X(R3_Factura_Rectificativa_Art_80_4, 5) \
  X(R4_Factura_Rectificativa_Resto, 6) \
  X(R5_Factura_Rectificativa_facturas_simplificadas, 7) \
  X(F3_Factura_Emitida_Sustitución_Facturas_Simplificadas, 8) \
  X(F4_Asiento_resumen_de_facturas, 9) \
  X(F5_Importaciones_DUA, 10) \
  X(F6_Otros_justificantes_contables, 11) \
  X(LC_Aduanas_Liquidacion_complementaria, 12) \
  X(F1_IGIC_Factura, 31) \
  X(F2_IGIC_Simplificada, 32) \
  X(R1_IGIC_Rectificativa_Art_22_4_5, 33) \
  X(R2_IGIC_Rectificativa_Art_22_6, 34) \
  X(R3_IGIC_Rectificativa_Art_22_7, 35) \
  X(R4_IGIC_Rectificativa_Art_Resto, 36) \
  X(R5_IGIC_Rectificativa_Art_Simplificadas, 37) \
  X(F3_IGIC_Factura_Emitida_Sustitución_Facturas_Simplificadas, 38) \
  X(F4_IGIC_Asiento_resumen_de_facturas, 39) \
  X(F5_IGIC_Importaciones_DUA, 40) \
  X(F6_IGIC_Justificantes_Contables, 41) \
  X(LC_IGIC_Importaciones_Liquidacion_complementaria, 42) \
  X(IGIC24_Cuota_deducibles_exclusión_RE_comerciante_minorista, 24) \
  X(IGIC25_Documento_ingreso_articulo_25, 25)

// S_PorSustitucion comes first with value 2 and I_PorDiferencias second with 1, so a table index
// does not equal the value.
#define VXSII_ENUM_TRectificativas(X) \
  X(S_PorSustitucion, 2) \
  X(I_PorDiferencias, 1)

// The values run from 1 to 16 in listed order. The number at the end of each name matches its
// value up to 15.
#define VXSII_ENUM_ClaveOperacion(X) \
  X(Operacion_Regimen_Comun_Emitidas_01, 1) \
  X(Exportacion_02, 2) \
  X(Operacion_regimen_especial_03, 3) \
  X(Regimen_especial_oro_de_inversion_04, 4) \
  X(Regimen_especial_agencias_viajes_05, 5) \
  X(Regimen_especial_grupo_entidades_IVA_06, 6) \
  X(Regimen_especial_criterio_caja_07, 7) \
  X(Operaciones_sujetas_IPSI_IGIC_08, 8) \
  X(Prestaciones_servicios_agencias_viaje_9, 9) \
  X(Cobros_cuenta_terceros_honorarios_profesionales_10, 10) \
  X(Operaciones_arrendamiento_local_negocio_sujetas_retencion_11, 11) \
  X(Operaciones_arrendamiento_local_negocio_NO_sujetas_retencion_12, 12) \
  X(Operaciones_arrendamiento_local_negocio_Sujetas_y_NO_sujetas_retencion_13, 13) \
  X(Factura_con_IVA_Certificaciones_obra_14, 14) \
  X(Factura_con_IVA_Tracto_Sucesivo_15, 15) \
  X(Primer_Semestre_2017, 16)

// The values run from 1 to 9, then 12, 13 and 14; no member has 10 or 11. Names that also appear
// in ClaveOperacion, such as Regimen_especial_oro_de_inversion_04, have the same value 4 here, but
// the two scoped enums are distinct types.
#define VXSII_ENUM_ClaveRegimenRecibidas(X) \
  X(Operacion_regimen_comun_01, 1) \
  X(REAGYP_02, 2) \
  X(Operacion_Bienes_Usados_03, 3) \
  X(Regimen_especial_oro_de_inversion_04, 4) \
  X(Regimen_especial_agencias_viajes_05, 5) \
  X(Regimen_especial_grupo_entidades_IVA_06, 6) \
  X(Regimen_especial_criterio_caja_07, 7) \
  X(Operaciones_sujetas_IPSI_IGIC_08, 8) \
  X(Adquisiciones_Intracomunitarias_9, 9) \
  X(Operaciones_arrendamiento_local_negocio_12, 12) \
  X(Factura_Importacion, 13) \
  X(Primer_Semestre_2017, 14)

// SinSituacion is 0; the numbered situations 1 to 5 match the digits in their names.
#define VXSII_ENUM_TSituacion(X) \
  X(SinSituacion, 0) \
  X(Situacion_01, 1) \
  X(Situacion_02, 2) \
  X(Situacion_03, 3) \
  X(Situacion_04, 4) \
  X(Situacion_05, 5)

// Si and no are scoped names, so the same spellings in TFacturaSimplificada and TSioNo do not
// clash.
#define VXSII_ENUM_TEmitidoporTerceros(X) \
  X(Si, 0) \
  X(no, 1)

// Starts at 2; no member has the value 0 or 1.
#define VXSII_ENUM_TIdentificacion(X) \
  X(NIF_IVA_02, 2) \
  X(PASAPORTE_03, 3) \
  X(DOCUMENTO_OFICIAL_04, 4) \
  X(CERTIFICADO_RESIDENCIA_05, 5) \
  X(OTRO_DOCUMENTO_PROBATORIO_06, 6) \
  X(NO_CENSADO_07, 7)

// The table has two rows with value 1, so a search from the start for value 1 finds N1_Artículo_7
// first.
#define VXSII_ENUM_TNoSujeta(X) \
  X(N1_Artículo_7, 1) \
  X(N1_Artículo_9, 1) \
  X(N2_Por_reglas_Localizacion, 2)

// Values 1 to 3, in listed order.
#define VXSII_ENUM_TipoDesglose(X) \
  X(T1_Factura_Normal, 1) \
  X(T2_Factura_Prestacion_Servicios, 2) \
  X(T3_Factura_Entrega, 3)

// E1 to E6 are 1 to 6. The article numbers in the names are not the values.
#define VXSII_ENUM_TExentas(X) \
  X(E1_Exenta_artículo_20, 1) \
  X(E2_Exenta_artículo_21, 2) \
  X(E3_Exenta_artículo_22, 3) \
  X(E4_Exenta_artículo_24, 4) \
  X(E5_Exenta_artículo_25, 5) \
  X(E6_Exenta_Otros, 6)

// Eight members, 1 to 8. This enum covers the same value range as TExentas with different names;
// for example, 5 here is E5_Exenta_artículo_25_IGIC.
#define VXSII_ENUM_TExentasIGIC(X) \
  X(E1_Exenta_artículo_50, 1) \
  X(E2_Exenta_artículo_11, 2) \
  X(E3_Exenta_artículo_12, 3) \
  X(E4_Exenta_artículo_13, 4) \
  X(E5_Exenta_artículo_25_IGIC, 5) \
  X(E6_Exenta_artículo_47, 6) \
  X(E7_Exenta_artículo_110, 7) \
  X(E8_Exenta_Otros, 8)

// Values 1 to 3, in listed order.
#define VXSII_ENUM_TSujetaNoexentas(X) \
  X(S1_No_Exenta, 1) \
  X(S2_No_Exenta_SP, 2) \
  X(S3_SujetaconSP_Y_SujetasinSP, 3)

// Values 1 to 5, matching the digits at the end of each name.
#define VXSII_ENUM_MedioPago(X) \
  X(Transferencia_01, 1) \
  X(Cheque_02, 2) \
  X(No_se_Cobra_03, 3) \
  X(Otros_medios_04, 4) \
  X(Domiciliacion_Bancaria_05, 5)

// Starts at 0, so A_EnvioRecepcion_Articulo70 is 0 and B_EnvioRecepcion_Articulo9 is 1.
#define VXSII_ENUM_TipoOperacionIntracomunitaria(X) \
  X(A_EnvioRecepcion_Articulo70, 0) \
  X(B_EnvioRecepcion_Articulo9, 1)

// D_Declarante is 0 and R_Remitente is 1.
#define VXSII_ENUM_ClaveDeclaradoIntracomunitario(X) \
  X(D_Declarante, 0) \
  X(R_Remitente, 1)

// 28 members numbered 1 to 28 in listed order. The same country names appear in CodigoPaises with
// other values: AT_AUSTRIA is 1 here and 13 there, so a value from one enum cannot stand for the
// other.
#define VXSII_ENUM_EstadosMiembros(X) \
  X(AT_AUSTRIA, 1) \
  X(BE_BELGICA, 2) \
  X(BG_BULGARIA, 3) \
  X(CY_CHIPRE, 4) \
  X(CZ_CHECA_REPUBLICA, 5) \
  X(DE_ALEMANIA, 6) \
  X(DK_DINAMARCA, 7) \
  X(EE_ESTONIA, 8) \
  X(ES_ESPAÑA, 9) \
  X(FI_FINLANDIA, 10) \
  X(FR_FRANCIA, 11) \
  X(GB_REINO_UNIDO, 12) \
  X(GR_GRECIA, 13) \
  X(HR_CROACIA, 14) \
  X(HU_HUNGRIA, 15) \
  X(IE_IRLANDA, 16) \
  X(IT_ITALIA, 17) \
  X(LT_LITUANIA, 18) \
  X(LU_LUXEMBURGO, 19) \
  X(LV_LETONIA, 20) \
  X(MT_MALTA, 21) \
  X(NL_PAISES_BAJOS, 22) \
  X(PL_POLONIA, 23) \
  X(PT_PORTUGAL, 24) \
  X(RO_RUMANIA, 25) \
  X(SE_SUECIA, 26) \
  X(SI_ESLOVENIA, 27) \
  X(SK_ESLOVAQUIA, 28)

// 257 members numbered one after another from 1, in order of their two-letter prefix. The values
// are explicit, so adding a row shifts no other value, but the new value must be chosen by hand.
#define VXSII_ENUM_CodigoPaises(X) \
  X(AD_ANDORRA, 1) \
  X(AE_EMIRATOS_ARABES_UNIDOS, 2) \
  X(AF_AFGANISTAN, 3) \
  X(AG_ANTIGUA_Y_BARBUDA, 4) \
  X(AI_ANGUILA, 5) \
  X(AL_ALBANIA, 6) \
  X(AM_ARMENIA, 7) \
  X(AN_ANTILLAS_NEERLANDESAS, 8) \
  X(AO_ANGOLA, 9) \
  X(AQ_ANTARTIDA, 10) \
  X(AR_ARGENTINA, 11) \
  X(AS_SAMOA_AMERICANA, 12) \
  X(AT_AUSTRIA, 13) \
  X(AU_AUSTRALIA, 14) \
  X(AW_ARUBA, 15) \
  X(AZ_AZERBAIYAN, 16) \
  X(BA_BOSNIA_HERZEGOVINA, 17) \
  X(BB_BARBADOS, 18) \
  X(BD_BANGLADESH, 19) \
  X(BE_BELGICA, 20) \
  X(BF_BURKINA_FASO, 21) \
  X(BG_BULGARIA, 22) \
  X(BH_BAHREIN, 23) \
  X(BI_BURUNDI, 24) \
  X(BJ_BENIN, 25) \
  X(BM_BERMUDAS, 26) \
  X(BN_BRUNEI, 27) \
  X(BO_BOLIVIA, 28) \
  X(BQ_PAISES_BAJOS_PARTE_CARIBEÑA, 29) \
  X(BR_BRASIL, 30) \
  X(BS_BAHAMAS, 31) \
  X(BT_BUTAN, 32) \
  X(BV_BOUVET_ISLA, 33) \
  X(BW_BOTSUANA, 34) \
  X(BY_BIELORRUSIA, 35) \
  X(BZ_BELICE, 36) \
  X(CA_CANADA, 37) \
  X(CC_COCOS, 38) \
  X(CD_CONGO_REPUBLICA_DEMOCRATICA, 39) \
  X(CF_CENTROAFRICANA_REPUBLICA, 40) \
  X(CG_CONGO, 41) \
  X(CH_SUIZA, 42) \
  X(CI_COSTA_DE_MARFIL, 43) \
  X(CK_COOK_ISLAS, 44) \
  X(CL_CHILE, 45) \
  X(CM_CAMERUN, 46) \
  X(CN_CHINA, 47) \
  X(CO_COLOMBIA, 48) \
  X(CR_COSTA_RICA, 49) \
  X(CS_SERBIA_Y_MONTENEGRO, 50) \
  X(CU_CUBA, 51) \
  X(CV_CABO_VERDE_REPUBLICA_DE, 52) \
  X(CW_CURAÇAO, 53) \
  X(CX_NAVIDAD_ISLA, 54) \
  X(CY_CHIPRE, 55) \
  X(CZ_CHECA_REPUBLICA, 56) \
  X(DE_ALEMANIA, 57) \
  X(DJ_YIBUTI, 58) \
  X(DK_DINAMARCA, 59) \
  X(DM_DOMINICA, 60) \
  X(DO_DOMINICANA_REPUBLICA, 61) \
  X(DZ_ARGELIA, 62) \
  X(EC_ECUADOR, 63) \
  X(EE_ESTONIA, 64) \
  X(EG_EGIPTO, 65) \
  X(ER_ERITREA, 66) \
  X(ES_ESPAÑA, 67) \
  X(ET_ETIOPIA, 68) \
  X(FI_FINLANDIA, 69) \
  X(FJ_FIYI, 70) \
  X(FK_MALVINAS_ISLAS, 71) \
  X(FM_MICRONESIA, 72) \
  X(FO_FEROE_ISLAS, 73) \
  X(FR_FRANCIA, 74) \
  X(GA_GABON, 75) \
  X(GB_REINO_UNIDO, 76) \
  X(GD_GRANADA, 77) \
  X(GE_GEORGIA, 78) \
  X(GG_GUERNESEY, 79) \
  X(GH_GHANA, 80) \
  X(GI_GIBRALTAR, 81) \
  X(GL_GROENLANDIA, 82) \
  X(GM_GAMBIA, 83) \
  X(GN_GUINEA, 84) \
  X(GP_GUADALUPE, 85) \
  X(GQ_GUINEA_ECUATORIAL, 86) \
  X(GR_GRECIA, 87) \
  X(GS_GEORGIA_DEL_SUR, 88) \
  X(GT_GUATEMALA, 89) \
  X(GU_GUAM, 90) \
  X(GW_GUINEA_BISSAU, 91) \
  X(GY_GUYANA, 92) \
  X(HK_HONG_KONG, 93) \
  X(HM_HEARD_Y_MCDONALD_ISLAS, 94) \
  X(HN_HONDURAS, 95) \
  X(HR_CROACIA, 96) \
  X(HT_HAITI, 97) \
  X(HU_HUNGRIA, 98) \
  X(ID_INDONESIA, 99) \
  X(IE_IRLANDA, 100) \
  X(IL_ISRAEL, 101) \
  X(IM_ISLA_DE_MAN, 102) \
  X(IN_INDIA, 103) \
  X(IO_OCEANO_INDICO_TERRI_BRITANIC, 104) \
  X(IQ_IRAQ, 105) \
  X(IR_IRAN, 106) \
  X(IS_ISLANDIA, 107) \
  X(IT_ITALIA, 108) \
  X(JE_JERSEY, 109) \
  X(JM_JAMAICA, 110) \
  X(JO_JORDANIA, 111) \
  X(JP_JAPON, 112) \
  X(KE_KENIA, 113) \
  X(KG_KIRGUISTAN, 114) \
  X(KH_CAMBOYA, 115) \
  X(KI_KIRIBATI, 116) \
  X(KM_COMORAS, 117) \
  X(KN_SAN_CRISTOBAL_Y_NIEVES, 118) \
  X(KP_COREA_DEL_NORTE, 119) \
  X(KR_COREA_DEL_SUR, 120) \
  X(KW_KUWAIT, 121) \
  X(KY_CAIMAN_ISLAS, 122) \
  X(KZ_KAZAJSTAN, 123) \
  X(LA_LAOS, 124) \
  X(LB_LIBANO, 125) \
  X(LC_SANTA_LUCIA, 126) \
  X(LI_LIECHTENSTEIN, 127) \
  X(LK_SRI_LANKA, 128) \
  X(LR_LIBERIA, 129) \
  X(LS_LESOTHO, 130) \
  X(LT_LITUANIA, 131) \
  X(LU_LUXEMBURGO, 132) \
  X(LV_LETONIA, 133) \
  X(LY_LIBIA, 134) \
  X(MA_MARRUECOS, 135) \
  X(MC_MONACO, 136) \
  X(MD_MOLDAVIA, 137) \
  X(ME_MONTENEGRO, 138) \
  X(MG_MADAGASCAR, 139) \
  X(MH_MARSHALL_ISLAS, 140) \
  X(MK_MACEDONIA, 141) \
  X(ML_MALI, 142) \
  X(MM_MYANMAR, 143) \
  X(MN_MONGOLIA, 144) \
  X(MO_MACAO, 145) \
  X(MP_MARIANAS_DEL_NORTE_ISLAS, 146) \
  X(MQ_MARTINICA, 147) \
  X(MR_MAURITANIA, 148) \
  X(MS_MONTSERRAT, 149) \
  X(MT_MALTA, 150) \
  X(MU_MAURICIO, 151) \
  X(MV_MALDIVAS, 152) \
  X(MW_MALAWI, 153) \
  X(MX_MEXICO, 154) \
  X(MY_MALASIA, 155) \
  X(MZ_MOZAMBIQUE, 156) \
  X(NA_NAMIBIA, 157) \
  X(NC_NUEVA_CALEDONIA, 158) \
  X(NE_NIGER, 159) \
  X(NF_NORFOLK_ISLA, 160) \
  X(NG_NIGERIA, 161) \
  X(NI_NICARAGUA, 162) \
  X(NL_PAISES_BAJOS, 163) \
  X(NO_NORUEGA, 164) \
  X(NP_NEPAL, 165) \
  X(NR_NAURU, 166) \
  X(NU_NIUE_ISLA, 167) \
  X(NZ_NUEVA_ZELANDA, 168) \
  X(OM_OMAN, 169) \
  X(PA_PANAMA, 170) \
  X(PE_PERU, 171) \
  X(PF_POLINESIA_FRANCESA, 172) \
  X(PG_PAPUA_NUEVA_GUINEA, 173) \
  X(PH_FILIPINAS, 174) \
  X(PK_PAKISTAN, 175) \
  X(PL_POLONIA, 176) \
  X(PM_SAN_PEDRO_Y_MIQUELON, 177) \
  X(PN_PITCAIRN, 178) \
  X(PR_PUERTO_RICO, 179) \
  X(PS_TERRITORIO_PALESTINO_OCUPADO, 180) \
  X(PT_PORTUGAL, 181) \
  X(PW_PALAU, 182) \
  X(PY_PARAGUAY, 183) \
  X(QA_QATAR, 184) \
  X(QU_OTROS_PAISES_NO_RELACIONADOS, 185) \
  X(RE_REUNION, 186) \
  X(RO_RUMANIA, 187) \
  X(RS_SERBIA, 188) \
  X(RU_RUSIA, 189) \
  X(RW_RUANDA, 190) \
  X(SA_ARABIA_SAUDI, 191) \
  X(SB_SALOMON_ISLAS, 192) \
  X(SC_SEYCHELLES, 193) \
  X(SD_SUDAN, 194) \
  X(SE_SUECIA, 195) \
  X(SG_SINGAPUR, 196) \
  X(SH_SANTA_ELENA, 197) \
  X(SI_ESLOVENIA, 198) \
  X(SJ_ARCHIPIELAGO_SVALBARD, 199) \
  X(SK_ESLOVAQUIA, 200) \
  X(SL_SIERRA_LEONA, 201) \
  X(SM_SAN_MARINO, 202) \
  X(SN_SENEGAL, 203) \
  X(SO_SOMALIA, 204) \
  X(SR_SURINAM, 205) \
  X(SS_SUDAN_DEL_SUR, 206) \
  X(ST_SANTO_TOME_Y_PRINCIPE, 207) \
  X(SV_SALVADOR_EL, 208) \
  X(SX_SAN_MARTIN, 209) \
  X(SY_SIRIA, 210) \
  X(SZ_SUAZILANDIA, 211) \
  X(TC_TURCAS_Y_CAICOS_ISLAS, 212) \
  X(TD_CHAD, 213) \
  X(TF_TIERRAS_AUSTRALES_FRANCESAS, 214) \
  X(TG_TOGO, 215) \
  X(TH_TAILANDIA, 216) \
  X(TJ_TAYIKISTAN, 217) \
  X(TK_TOKELAU_ISLAS, 218) \
  X(TL_TIMOR_LESTE, 219) \
  X(TM_TURKMENISTAN, 220) \
  X(TN_TUNEZ, 221) \
  X(TO_TONGA, 222) \
  X(TR_TURQUIA, 223) \
  X(TT_TRINIDAD_Y_TOBAGO, 224) \
  X(TV_TUVALU, 225) \
  X(TW_TAIWAN, 226) \
  X(TZ_TANZANIA, 227) \
  X(UA_UCRANIA, 228) \
  X(UG_UGANDA, 229) \
  X(UM_MENORES_ALEJADAS_EEUU_ISLAS, 230) \
  X(US_ESTADOS_UNIDOS_DE_AMERICA, 231) \
  X(UY_URUGUAY, 232) \
  X(UZ_UZBEKISTAN, 233) \
  X(VA_VATICANO_CIUDAD_DEL, 234) \
  X(VC_SAN_VICENTE_Y_LAS_GRANADINAS, 235) \
  X(VE_VENEZUELA, 236) \
  X(VG_VIRGENES_BRITANICAS_ISLAS, 237) \
  X(VI_VIRGENES_DE_LOS_EEUU_ISLAS, 238) \
  X(VN_VIETNAM, 239) \
  X(VU_VANUATU, 240) \
  X(WF_WALLIS_Y_FUTUNA_ISLAS, 241) \
  X(WS_SAMOA, 242) \
  X(XA_OCEANIA_AMERICANA, 243) \
  X(XB_BANCO_CENTRAL_EUROPEO, 244) \
  X(XG_LUXEMBURGO, 245) \
  X(XI_ORGANISMOS_INTERNACIONALES, 246) \
  X(XN_ORGANISMOS_INTERNACIONALES, 247) \
  X(XO_OCEANIA_AUSTRALIANA, 248) \
  X(XP_GAZA_Y_JERICO, 249) \
  X(XR_REGIONES_POLARES, 250) \
  X(XU_INSTITUCIONES_DE_LA_UNION_EUR, 251) \
  X(XZ_OCEANIA_NEOZELANDESA, 252) \
  X(YE_YEMEN, 253) \
  X(YT_MAYOTTE, 254) \
  X(ZA_SUDAFRICA, 255) \
  X(ZM_ZAMBIA, 256) \
  X(ZW_ZIMBABUE, 257)

// Values 0 to 4, in listed order.
#define VXSII_ENUM_UbicacionCertificado(X) \
  X(CAPICOM_MEMORY_STORE, 0) \
  X(CAPICOM_LOCAL_MACHINE_STORE, 1) \
  X(CAPICOM_CURRENT_USER_STORE, 2) \
  X(CAPICOM_ACTIVE_DIRECTORY_USE, 3) \
  X(CAPICOM_SMART_CARD_USER_STORE, 4)

// Starts at 1; no member has 0.
#define VXSII_ENUM_CarpetaCertificado(X) \
  X(CAPICOM_MY_STORE, 1) \
  X(CAPICOM_CA_STORE, 2) \
  X(CAPICOM_ROOT_STORE, 3)

// Values 0 to 4, in listed order.
#define VXSII_ENUM_TiposEnvio(X) \
  X(Facturas_Emitidas, 0) \
  X(Facturas_recibidas, 1) \
  X(Bienes_de_Inversion, 2) \
  X(Determ_Operaciones_Intracomunitarias, 3) \
  X(Cobros_Metalico, 4)

// Same names and values as TEmitidoporTerceros.
#define VXSII_ENUM_TFacturaSimplificada(X) \
  X(Si, 0) \
  X(no, 1)

// Of the three yes/no enums, only this one gives Si the value 1.
#define VXSII_ENUM_TSioNo(X) \
  X(no, 0) \
  X(Si, 1)

// The values are 0, 1, then 3, 4 and 5; no member has 2.
#define VXSII_ENUM_TipoBO25(X) \
  X(Adquisicion_Inmuebles, 0) \
  X(Adquisicion_Muebles, 1) \
  X(Adquisicion_Inmovilizado_Intangible_Propiedad_Industrial_Intelectual, 3) \
  X(Adquisicion_Inmovilizado_Intangible_Conocimientos_No_Pantentados, 4) \
  X(Adquisicion_Inmovilizado_Intangible_Concesiones_Administrativas, 5)

// Values 1 to 3, in listed order.
#define VXSII_ENUM_TipoDoc25(X) \
  X(notarial, 1) \
  X(Privado, 2) \
  X(otros, 3)

// Values 0 and 1.
#define VXSII_ENUM_ClaveOperacionSeguros(X) \
  X(Indemnizaciones_o_prestaciones_satisfechas_superiores_a_3005_06, 0) \
  X(Primas_o_contraprestaciones_percibidas_superiores_a_3005_06, 1)

// Values 0 to 6, in listed order.
#define VXSII_ENUM_TipoDeBaja(X) \
  X(BajaEmitidas, 0) \
  X(BajaRecibidas, 1) \
  X(BajaBienesnversion, 2) \
  X(BajaDetOperacionesIntra, 3) \
  X(BajaOpAgenciasViajesAnual, 4) \
  X(BajaOpMetalicoAnual, 5) \
  X(BajaOpSeguroAnual, 6)

// Listed as 1, 0, 3: NoModificada (0) comes second and no member has 2.
#define VXSII_ENUM_FacturaModificada(X) \
  X(Modificada, 1) \
  X(NoModificada, 0) \
  X(NoConsultar, 3)

// Values 1 to 5; no member has 0.
#define VXSII_ENUM_EstadoCuadre(X) \
  X(NoContrastable, 1) \
  X(EnProcesoDeContraste, 2) \
  X(NoContrastada, 3) \
  X(ParcialmenteContrastada, 4) \
  X(Contrastada, 5)

// Values 0 to 13, in listed order.
#define VXSII_ENUM_TipoDeConsulta(X) \
  X(Emitidas, 0) \
  X(RECIBIDAS, 1) \
  X(AdicionalesInmuebles, 2) \
  X(BienesInversion, 3) \
  X(CobrosCriterioCaja, 4) \
  X(DetOperIntracomunitarias, 5) \
  X(AgenciasViajes, 6) \
  X(CobrosMetalico, 7) \
  X(OperacionesSeguros, 8) \
  X(PagosCriterioCaja, 9) \
  X(FacturasInformadasCliente, 10) \
  X(FacturasInformadasProveedor, 11) \
  X(FacturasInformadasAgrupadasCliente, 12) \
  X(FacturasInformadasAgrupadasProveedor, 13)

// The master list of 31 names. Each name needs a matching VXSII_ENUM_<name> macro above, because
// the generators paste that prefix. This order also fixes the order of Enumeraciones.
#define VXSII_ENUMERACIONES(E) \
  E(TiposDeRegimenImpositivo) \
  E(TComunicacion) \
  E(TFactura) \
  E(TRectificativas) \
  E(ClaveOperacion) \
  E(ClaveRegimenRecibidas) \
  E(TSituacion) \
  E(TEmitidoporTerceros) \
  E(TIdentificacion) \
  E(TNoSujeta) \
  E(TipoDesglose) \
  E(TExentas) \
  E(TExentasIGIC) \
  E(TSujetaNoexentas) \
  E(MedioPago) \
  E(TipoOperacionIntracomunitaria) \
  E(ClaveDeclaradoIntracomunitario) \
  E(EstadosMiembros) \
  E(CodigoPaises) \
  E(UbicacionCertificado) \
  E(CarpetaCertificado) \
  E(TiposEnvio) \
  E(TFacturaSimplificada) \
  E(TSioNo) \
  E(TipoBO25) \
  E(TipoDoc25) \
  E(ClaveOperacionSeguros) \
  E(TipoDeBaja) \
  E(FacturaModificada) \
  E(EstadoCuadre) \
  E(TipoDeConsulta)

// Turns a row into "name = value,". A trailing comma after the last member is allowed.
#define VXSII_MIEMBRO_ENUM(nombre, valor) nombre = valor,
// Turns a row into a MiembroEnumeracion with the name made into a string: X(RegIVA, 1) gives
// {"RegIVA", 1}.
#define VXSII_FILA_ENUM(nombre, valor) MiembroEnumeracion{#nombre, valor},
// For a name N, this declares enum class N over int32_t and the array MiembrosN, both from the one
// list VXSII_ENUM_N, so the enum and its table cannot drift apart. inline constexpr lets every
// translation unit that includes the header share one definition.
#define VXSII_DECLARAR_ENUM(Nombre)                                                          \
  enum class Nombre : int32_t { VXSII_ENUM_##Nombre(VXSII_MIEMBRO_ENUM) };                   \
  inline constexpr MiembroEnumeracion Miembros##Nombre[] = {VXSII_ENUM_##Nombre(VXSII_FILA_ENUM)};
// Runs the generator for each of the 31 names.
VXSII_ENUMERACIONES(VXSII_DECLARAR_ENUM)

#define VXSII_ENTRADA_ENUM(Nombre) Enumeracion{#Nombre, Miembros##Nombre},
// Todas, en el orden de la librería de tipos.
inline constexpr Enumeracion Enumeraciones[] = {VXSII_ENUMERACIONES(VXSII_ENTRADA_ENUM)};

#undef VXSII_ENTRADA_ENUM
#undef VXSII_DECLARAR_ENUM
#undef VXSII_FILA_ENUM
#undef VXSII_MIEMBRO_ENUM

// El valor de un miembro como entero (para las comparaciones de los escritores de mensajes).
template <class E>
constexpr int32_t Valor(E e) {
  // No value is lost, because every enum here has int32_t as its underlying type. Being constexpr,
  // it works in constant expressions:
  // Valor(TComunicacion::A5_Alta_de_las_devoluciones_del_IVA_de_viajeros) is 5.
  return static_cast<int32_t>(e);
}

}  // namespace VxSIIGCol
